/*
 * Serves sprites, textures and shader materials by name. Sprites come from a cache first, then
 * from a picture file if a path is given, then from a resource loader created on first use.
 * Resources loaded for sprites and textures stay held by that loader until they are forgotten.
 * Shaders are data assets turned into materials as their loads finish, and looked up later by the
 * name they declare.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"

#include <span>

#include "Engine/Assets/Asset.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Tools/IO/FileMgr.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"

namespace ZorvFramework {

ResLoader& SpriteLoader::Loader() {
  if (!m_ResLoader) m_ResLoader = ResLoader::Allocate("sprite_loader");
  return *m_ResLoader;
}

// Replaces any sprite kept under the same key and returns a copy.
Kivra::Sprite SpriteLoader::Store(std::string_view name, Kivra::Sprite sprite) {
  sprite.name = std::string(name);
  return m_Sprites[Kivra::AssetKey(name)] = std::move(sprite);
}

Kivra::Sprite SpriteLoader::GetSpriteByName(std::string_view name) {
  return GetSpriteByName(name, 100, kFullRect, Kivra::Vec4(0), false);
}

Kivra::Sprite SpriteLoader::GetSpriteByName(std::string_view name, Kivra::Vec4 border) {
  return GetSpriteByName(name, 100, kFullRect, border, true);
}

Kivra::Sprite SpriteLoader::GetSpriteByName(std::string_view name, float pxPerUnit, int meshType, Kivra::Vec4 border,
                                            bool isForceBorder) {
  if (name.empty()) {
    Log::e("sprite name is null");
    return {};
  }
  ResLoader& loader = Loader();
  // The key is the name alone, so the sprite stored first wins: one stored with a border of 8 is
  // returned as it is to a later caller that asks for none.
  if (auto it = m_Sprites.find(Kivra::AssetKey(name)); it != m_Sprites.end()) return it->second;
  Kivra::Own<Kivra::Object> asset = loader.LoadSync(name);
  if (auto* sprite = dynamic_cast<Kivra::SpriteAsset*>(asset.Get())) {
    // Returned without being stored, so a later call that forces a border can still make its own
    // copy.
    if (!isForceBorder) return sprite->sprite();
    // The border is set on a copy, which leaves the loaded asset's own border alone.
    Kivra::Sprite bordered = sprite->sprite();
    bordered.border = border;
    return Store(name, std::move(bordered));
  }
  if (auto texture = Kivra::AssetCast<Kivra::Texture>(asset)) {
    Kivra::Sprite whole =
        GetSpriteByTexture2D(texture, Kivra::Rect{0, 0, float(texture->width()), float(texture->height())},
                             Kivra::Vec2(0.5f, 0.5f), pxPerUnit, 0, meshType, border);
    // An empty sprite is not stored, so the next call tries the load again.
    if (whole) return Store(name, std::move(whole));
  }
  Kivra::Log::Error("load sprite " + std::string(name) + " error !");
  return {};
}

Kivra::Sprite SpriteLoader::GetSpriteByTexture2D(const Kivra::Own<Kivra::Texture>& texture) {
  // Passes the null on so that the other overload reports it, as the size cannot be read here.
  if (!texture) return GetSpriteByTexture2D(texture, {}, {}, 100, 0, kFullRect, Kivra::Vec4(0));
  return GetSpriteByTexture2D(texture, Kivra::Rect{0, 0, float(texture->width()), float(texture->height())},
                              Kivra::Vec2(0.5f, 0.5f), 100, 0, kFullRect, Kivra::Vec4(0));
}

// The unnamed parameters have no effect: pixels per unit, the integer before the mesh type, and
// the mesh type itself. The sprite depends on the texture, rectangle, pivot and border.
Kivra::Sprite SpriteLoader::GetSpriteByTexture2D(const Kivra::Own<Kivra::Texture>& texture, Kivra::Rect rect,
                                                 Kivra::Vec2 pivot, float, uint32_t, int, Kivra::Vec4 border) {
  if (!texture) {
    Kivra::Log::Error("texture is null!");
    return {};
  }
  Kivra::SpriteFrame frame;
  frame.name = texture->name();
  frame.rect = rect;
  frame.pivot = pivot;
  frame.border = border;
  return Kivra::Sprite::Of(texture, frame);
}

// Sprites already handed out are copies and stay as they are; the next request loads again. The
// loader is not created just to release from it.
void SpriteLoader::Forget(std::string_view name) {
  m_Sprites.erase(Kivra::AssetKey(name));
  if (m_ResLoader) m_ResLoader->ReleaseRes(name);
}

Kivra::Own<Kivra::Texture> SpriteLoader::GetTextureByName(std::string_view name) {
  if (name.empty()) {
    Log::e("Texture name is null");
    return {};
  }
  // The loader keeps its hold on the texture until Forget is called with this name.
  auto texture = Kivra::AssetCast<Kivra::Texture>(Loader().LoadSync(name));
  if (!texture) Kivra::Log::Error("load Texture " + std::string(name) + " error !");
  return texture;
}

Kivra::Sprite SpriteLoader::GetSpriteCacheFirst(std::string_view name, std::string_view path) {
  if (name.empty()) {
    Log::e("sprite name is null");
    return {};
  }
  if (auto it = m_Sprites.find(Kivra::AssetKey(name)); it != m_Sprites.end()) return it->second;
  // Plain joining: the path must bring its own separator, so "icons/" and "a" give "icons/a.png".
  const std::string file = std::string(path) + std::string(name) + ".png";
  if (IOHelper::IsFileExist(file)) {
    auto bytes = FileMgr::S().ReadSyncByAbsoluteFilePath(file);
    // Stays as the reason when the file exists but no bytes come back; otherwise the decoder can
    // fill it in.
    std::string why = "unreadable";
    std::optional<Kivra::Image> image =
        bytes ? Kivra::Image::Decode(std::span<const uint8_t>(bytes->data(), bytes->size()), &why) : std::nullopt;
    if (image)
      return Store(name, GetSpriteByTexture2D(Kivra::Texture::Create(std::move(*image), {}, std::string(name))));
    // A damaged download is not kept as a sprite: the shipped one stands in.
    Kivra::Log::Error(file + ": cannot decode the picture: " + why);
  }
  return GetSpriteByName(name);
}

// ---- shaders ------------------------------------------------------------------

namespace {
// The match is exact, letter case included.
std::optional<Kivra::Material::Kind> KindNamed(std::string_view name) {
  using K = Kivra::Material::Kind;
  for (auto [n, k] : {std::pair{"Default", K::Default}, std::pair{"Grey", K::Grey},
                      std::pair{"Transition", K::Transition}, std::pair{"MotionBlur", K::MotionBlur}})
    if (name == n) return k;
  return std::nullopt;
}
}  // namespace

void ResHolder::LoadAllShader(const std::vector<std::string>& names) {
  if (names.empty()) return;
  // Each shader is taken in by its own listener, so one that fails does not hold back the others.
  for (auto& name : names) m_Loader->Add2Load(name, ResListener(this, &ResHolder::OnShaderLoadFinish));
  m_Loader->LoadAsync();
}

// Gives nothing unless the asset is a data asset whose "kind" is one of the four known names.
std::optional<std::pair<std::string, Kivra::Material>> ResHolder::ShaderOf(const Kivra::Object* asset) {
  auto* data = dynamic_cast<const Kivra::DataAsset*>(asset);
  const Kivra::Value* kind = data ? data->data().Find("kind") : nullptr;
  auto k = kind ? KindNamed(kind->AsString()) : std::nullopt;
  if (!k) return std::nullopt;
  Kivra::Material m;
  m.kind = *k;
  if (const Kivra::Value* p = data->data().Find("params"); p && p->IsArray())
    for (size_t i = 0; i < 4 && i < p->Size(); ++i) m.params[int(i)] = float((*p)[i].AsDouble());
  const Kivra::Value* name = data->data().Find("name");
  // Without a "name" entry, the asset's own name is used.
  return std::pair{name ? name->AsString() : data->name(), m};
}

void ResHolder::OnShaderLoadFinish(bool result, IRes* res) {
  if (!result || !res) return;
  if (auto shader = ShaderOf(res->asset().Get())) AddShader(shader->first, shader->second);
}

void ResHolder::AddShader(const std::string& name, const Kivra::Material& shader) {
  // The first shader of a name stays; a later one is only logged.
  if (m_ShaderMap.count(name)) {
    Kivra::Log::Warning("Already all Shader:" + name);
    return;
  }
  m_ShaderMap.emplace(name, shader);
}

std::optional<Kivra::Material> ResHolder::FindShader(std::string_view name) const {
  // Loaded shaders come before the built-in kinds, so a loaded "Grey" with its own parameters is
  // found ahead of the plain one.
  if (auto it = m_ShaderMap.find(std::string(name)); it != m_ShaderMap.end()) return it->second;
  if (auto k = KindNamed(name)) {
    Kivra::Material m;
    m.kind = *k;
    return m;
  }
  return std::nullopt;
}

// Goes by the resource's name, not the name declared inside it, and does not consult the holder's
// map. It starts no load, so the asset must already be there.
std::optional<Kivra::Material> ShaderFinder::FindShaderByFileName(std::string_view name) {
  IRes* res = ResMgr::Find(name);
  auto shader = res ? ResHolder::ShaderOf(res->asset().Get()) : std::nullopt;
  if (!shader) {
    Kivra::Log::Error("Not Find Shader:" + std::string(name));
    return std::nullopt;
  }
  return shader->second;
}

}  // namespace ZorvFramework
