#pragma once
// Sprites and textures by resource name, through one loader that keeps all
// it loads for the run. A sprite made here (from a texture, or with a border
// forced on it) is kept by name; a sprite asset is answered as it is.
// This engine's sprites have no pixels-per-unit or mesh type: those
// parameters are taken and ignored.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Sprite.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

class SpriteLoader : public TSingleton<SpriteLoader> {
 public:
  static constexpr int kFullRect = 0;

  // Empty (logged) when there is no such sprite or texture.
  Kivra::Sprite GetSpriteByName(std::string_view name);
  Kivra::Sprite GetSpriteByName(std::string_view name, float pxPerUnit, int meshType, Kivra::Vec4 border,
                                bool isForceBorder);
  Kivra::Sprite GetSpriteByName(std::string_view name, Kivra::Vec4 border);
  static Kivra::Sprite GetSpriteByTexture2D(const Kivra::Own<Kivra::Texture>& texture);
  static Kivra::Sprite GetSpriteByTexture2D(const Kivra::Own<Kivra::Texture>& texture, Kivra::Rect rect,
                                            Kivra::Vec2 pivot, float pixelsPerUnit, uint32_t extrude, int meshType,
                                            Kivra::Vec4 border);
  Kivra::Own<Kivra::Texture> GetTextureByName(std::string_view name);
  // The picture `path` + `name` + ".png" when that file exists (a downloaded
  // picture), else the sprite of that name.
  Kivra::Sprite GetSpriteCacheFirst(std::string_view name, std::string_view path);

  // Stops keeping the sprite or texture of that name: it lives on while
  // something shows it, and a later call loads it again.
  void Forget(std::string_view name);

  ResLoader* loader() const { return m_ResLoader.Get(); }
  size_t storedCount() const { return m_Sprites.size(); }

 private:
  ResLoader& Loader();
  Kivra::Sprite Store(std::string_view name, Kivra::Sprite sprite);

  Kivra::Own<ResLoader> m_ResLoader;
  std::unordered_map<std::string, Kivra::Sprite> m_Sprites;  // by Kivra::AssetKey: names ignore letter case
};

// Resources and shaders kept for the whole run. A shader here is one of the
// engine's materials by name; a shader resource is a data asset naming one:
// {"name": "GreyTiles", "kind": "Grey", "params": [1, 0, 0, 0]}.
class ResHolder : public TSingleton<ResHolder> {
 public:
  void OnSingletonInit() override { m_Loader = ResLoader::Allocate("ResHolder"); }
  ResLoader* loader() const { return m_Loader.Get(); }
  // Queued only; loaded by the next load call.
  void AddRes(std::string_view name) { m_Loader->Add2Load(name); }
  void LoadAllShader(const std::vector<std::string>& names);
  void OnShaderLoadFinish(bool result, IRes* res);
  void AddShader(const std::string& name, const Kivra::Material& shader);
  // A stored shader, else the engine's material of that kind name.
  std::optional<Kivra::Material> FindShader(std::string_view name) const;
  // A shader resource's material, if it is one.
  static std::optional<std::pair<std::string, Kivra::Material>> ShaderOf(const Kivra::Object* asset);

 private:
  Kivra::Own<ResLoader> m_Loader;
  std::unordered_map<std::string, Kivra::Material> m_ShaderMap;
};

class ShaderFinder {
 public:
  static std::optional<Kivra::Material> FindShader(std::string_view name) { return ResHolder::S().FindShader(name); }
  // The shader of a loaded resource of that name; none (logged) otherwise.
  static std::optional<Kivra::Material> FindShaderByFileName(std::string_view name);
};

}  // namespace ZorvFramework
