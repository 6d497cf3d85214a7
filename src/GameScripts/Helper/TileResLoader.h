#pragma once
// The sprite atlases of the tile skins, each loaded on first use and kept.
#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine/Render/Sprite.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class TileResLoader : public ZorvFramework::TSingleton<TileResLoader> {
 public:
  void OnSingletonInit() override;

  // The atlas's sprite of that name; empty when the atlas or the sprite is
  // missing (an atlas that cannot be loaded is reported once).
  Kivra::Sprite GetSpriteByName(std::string_view atlasName, std::string_view spriteName);
  // Loads the atlas and keeps it under its name; anything else is kept as no atlas.
  void InitStyleAtlas(std::string_view atlasName);

 private:
  Kivra::Own<ZorvFramework::ResLoader> _loader;
  std::unordered_map<std::string, Kivra::Own<Kivra::SpriteAtlas>> _atlases;
};

}  // namespace MainGame
