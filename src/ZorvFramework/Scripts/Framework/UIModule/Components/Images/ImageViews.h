#pragma once
// Pictures in raw images: a texture loaded by name, a picture downloaded from
// an address (the one shown stays until the next has come, when asked), and
// a model view whose camera films into a render target of its own.
#include <functional>
#include <string>

#include "Engine/Core/Fields.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Camera.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Core/IRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"
#include "ZorvFramework/Scripts/Tools/MathHelper.h"

// A size as templates write it: [width, height].
template <>
struct Kivra::Codec<ZorvFramework::Vector2Int> : Kivra::CodecBase<ZorvFramework::Vector2Int> {
  static Kivra::Value Write(const ZorvFramework::Vector2Int& v, Kivra::FieldContext&) {
    Kivra::Value out = Kivra::Value::Array();
    out.Push(Kivra::Value(int64_t(v.x)));
    out.Push(Kivra::Value(int64_t(v.y)));
    return out;
  }
  static bool Read(ZorvFramework::Vector2Int& v, const Kivra::Value& in, Kivra::FieldContext& ctx) {
    if (!in.IsArray() || in.Size() != 2 || !in[0].IsNumber() || !in[1].IsNumber()) {
      ctx.Error("expected [width, height]");
      return false;
    }
    v = {int32_t(in[0].AsInt()), int32_t(in[1].AsInt())};
    return true;
  }
};

namespace ZorvFramework {

class AsyncTexture final : public Kivra::Component {
  KIVRA_COMPONENT(AsyncTexture, Kivra::Component, m_RawImage, m_TexturePath, m_AutoHide)
 public:
  Kivra::Ref<Kivra::RawImage> m_RawImage;
  std::string m_TexturePath;
  bool m_AutoHide = true;

  const std::string& texturePath() const { return m_TexturePath; }
  void SetTexturePath(const std::string& path);
  void SetSprite(const Kivra::Sprite* sprite);
  void LoadTexture(const std::string& path);
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnResLoadFinish(bool result, IRes* res);
  Kivra::Own<ResLoader> m_ResLoader;
};

class NetImageView final : public Kivra::Component {
  KIVRA_COMPONENT(NetImageView, Kivra::Component, m_Image, m_PrefixKey, m_Url, m_Refresh, m_HideWhenLoading)
 public:
  Kivra::Ref<Kivra::RawImage> m_Image;
  std::string m_PrefixKey = "NetImage:";
  std::string m_Url;
  bool m_Refresh = false;  // a tool sets it to load again
  bool m_HideWhenLoading = true;

  const std::string& imageUrl() const { return m_Url; }
  void SetImageUrl(const std::string& url);
  const std::string& prefixKey() const { return m_PrefixKey; }
  void SetPrefixKey(std::string key) { m_PrefixKey = std::move(key); }
  void RegisterShowCallback(std::function<void()> callback) { m_ShowCallback = std::move(callback); }
  void RequestUpdateImage();
  void OnValidate();
  void Awake() override;
  void OnDestroy() override;

  IRes* currentRes() const { return m_Res.Get(); }
  IRes* previousRes() const { return m_PreRes.Get(); }

 private:
  void OnResLoadFinish(bool result, IRes* res);
  // Stops listening to a resource and gives its reference back, once.
  void LetGo(Kivra::Own<IRes>& res);
  Kivra::Own<IRes> m_Res;
  Kivra::Own<IRes> m_PreRes;
  std::function<void()> m_ShowCallback;
};

// How a model view's render target is made.
struct RenderTextureConfig {
  Vector2Int m_Size{256, 256};
  int32_t m_Depth = 16;      // every target has a 24-bit depth and stencil buffer
  int32_t m_Format = 0;      // the device's one colour format
  int32_t m_FilterMode = 1;  // 0 point, 1 bilinear (2, trilinear, is bilinear: a target has no mipmaps)
  int32_t m_WrapMode = 1;    // 0 repeat, 1 clamp
  bool m_ReadWrite = false;  // not used
  KIVRA_FIELDS(RenderTextureConfig, m_Size, m_Depth, m_Format, m_FilterMode, m_WrapMode, m_ReadWrite)

  Kivra::Own<Kivra::RenderTarget> Allocate() const;
};

class ModelShow3D final : public Kivra::Component {
  KIVRA_COMPONENT(ModelShow3D, Kivra::Component, m_Image, m_Camera, m_Config)
 public:
  Kivra::Ref<Kivra::RawImage> m_Image;
  Kivra::Ref<Kivra::Camera> m_Camera;
  RenderTextureConfig m_Config;

  Kivra::Node* cameraRoot() const { return m_Camera ? m_Camera->node() : nullptr; }
  Kivra::RenderTarget* renderTexture() const { return m_RenderTexture.Get(); }
  void Awake() override;
  void OnDestroy() override;

 private:
  Kivra::Own<Kivra::RenderTarget> m_RenderTexture;
};

// Parks each model view's camera at its own place, far from the others.
class ModelShow3DMgr final : public TMonoSingleton<ModelShow3DMgr> {
  KIVRA_COMPONENT(ModelShow3DMgr, TMonoSingleton<ModelShow3DMgr>, m_OffsetX)
 public:
  static constexpr const char* kSingletonPath = "[UI]/ModelShow3DMgr";
  static constexpr int kModelLayer = 9;
  int32_t m_OffsetX = 100;

  void AddModelShow(ModelShow3D* target);
  Kivra::Vec3 RequestNextPosition();

 private:
  int32_t m_NextCount = 0;
};

}  // namespace ZorvFramework
