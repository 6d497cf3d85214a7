#pragma once
// A screen's full-screen, opaque background picture. While another screen
// drawn over it shows its own backdrop fully, none of this screen can be seen:
// a picture it took from the sprite loader by name is let go (a background is
// 8 MB decoded and 11 MB in the driver), and taken again before anything of
// it can show; a screen closed for good lets it go too. A backdrop that is a
// raw image only hides those beneath it.
#include <string>

#include "Engine/Render/Texture.h"
#include "Engine/Scene/Component.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

class ScreenBackdrop : public Kivra::Component {
  KIVRA_COMPONENT(ScreenBackdrop, Kivra::Component)
 public:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { Check(); }
  void OnDestroy() override;

  bool released() const { return !_released.empty(); }
  // Whether another backdrop drawn over this one shows fully now.
  bool Covered() const;

 private:
  // Drawn whole and opaque: active, its picture set, no transparency on the
  // way up to its canvas.
  bool Shows() const;
  int Order() const;
  // Its rectangle holds the other's.
  bool Covers(const ScreenBackdrop& other) const;
  // Panels open and close in the late update: checked again when they did,
  // so a screen that opens over this one finds it let go before its first draw.
  void OnPanelUpdate(int id, const ZorvFramework::EventParams& args);
  // Its image's sprite name when that is a whole picture of its own.
  std::string PictureName() const;
  void Check();
  void LetGo();
  void TakeBack();

  std::string _released;  // the sprite's name while let go
  const Kivra::Texture* _seen = nullptr;
  std::string _shown;  // the name of the picture last seen in its image
};

}  // namespace MainGame
