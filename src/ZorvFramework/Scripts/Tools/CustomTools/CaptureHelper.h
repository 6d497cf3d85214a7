#pragma once
// Pictures of the screen: a camera's view, a rectangle, or the area between
// two UI objects, as JPEG files in the capture folder, handed back by
// callback. Each capture is a routine of the caller's component that waits for
// the end of the frame, when it is fully drawn, before it reads pixels.
//
// A camera capture films the camera's own view (the canvases it films, in
// the layers it sees) into a target of the screen's size, not the screen.
#include <functional>
#include <string>

#include "Engine/Async/Task.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Camera.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"

namespace ZorvFramework {

class CaptureHelper {
 public:
  using TextureListener = std::function<void(Kivra::Own<Kivra::Texture> texture, std::string path)>;
  using ResultCallback = std::function<void(bool ok, std::string path)>;

  // The "Capture" folder of the persistent data, with a trailing separator.
  static std::string persistentDataPath4Capture();
  static std::string GetTextureSavePath(const Kivra::Camera* camera);
  static std::string GetTextureSavePath(const std::string& prefixName);

  // Routines of `host`. The caller owns the textures handed over.
  static Kivra::Routine Capture(Kivra::Component* host, Kivra::Ref<Kivra::Camera> camera, bool autoSave,
                                TextureListener listener);
  // (capX, capY) is the lower-left corner in screen pixels.
  static Kivra::Routine CaptureScreenTexture(Kivra::Component* host, std::string prefixName, int capX, int capY,
                                             int width, int height, ResultCallback callBack);
  static Kivra::Routine CaptureAsUITransform(Kivra::Component* host, std::string prefixName,
                                             Kivra::Ref<Kivra::Node> leftBottom, Kivra::Ref<Kivra::Node> topRight,
                                             ResultCallback callBack);

 private:
  static std::string m_PersistentDataPath4Capture;
  static std::string m_CaptureDataRoot;  // the data folder it was built in
};

// Shows a capture of the screen in its raw image when it wakes.
class CaptureHelperTester final : public Kivra::Component {
  KIVRA_COMPONENT(CaptureHelperTester, Kivra::Component, m_Image)
 public:
  Kivra::Ref<Kivra::RawImage> m_Image;
  Kivra::Own<Kivra::Texture> m_Tex;  // destroyed with the component when set
  void Awake() override;
  void OnDestroy() override { m_Tex = {}; }
};

}  // namespace ZorvFramework
