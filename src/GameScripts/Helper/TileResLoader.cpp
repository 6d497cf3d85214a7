/*
 * Answers sprites by atlas and sprite name, loading an atlas the first time it is asked for
 * through the loader made in OnSingletonInit, and from the map after that.
 */
#include "GameScripts/Helper/TileResLoader.h"

#include "Engine/Assets/Asset.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace MainGame {

void TileResLoader::OnSingletonInit() { _loader = ZorvFramework::ResLoader::Allocate("sprite_loader"); }

Kivra::Sprite TileResLoader::GetSpriteByName(std::string_view atlasName, std::string_view spriteName) {
  auto it = _atlases.find(std::string(atlasName));
  if (it == _atlases.end()) {
    InitStyleAtlas(atlasName);
    it = _atlases.find(std::string(atlasName));
  }
  if (it == _atlases.end() || !it->second) return {};
  return it->second->Get(spriteName);
}

void TileResLoader::InitStyleAtlas(std::string_view atlasName) {
  auto atlas = Kivra::AssetCast<Kivra::SpriteAtlas>(_loader->LoadSync(atlasName));
  if (!atlas) ZorvFramework::Log::e("[TileResLoader] no sprite atlas \"" + std::string(atlasName) + "\"");
  // Stored even when null, so a failed name is found next time and is not loaded or logged again
  // for each tile.
  _atlases[std::string(atlasName)] = std::move(atlas);
}

}  // namespace MainGame
