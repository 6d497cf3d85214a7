#pragma once
// The level manager: the current level and the level files.
#include <cstdint>

#include "GameScripts/SaveData.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the level manager, not written yet. Until it is,
// only the level it reads from the store when it is made is here.
class LevelMgr : public ZorvFramework::TSingleton<LevelMgr> {
 public:
  void OnSingletonInit() override { Level = SaveData::GameLevel(); }
  // The stored level number the player is on.
  int32_t Level = 1;
  // TODO: re-evaluates the base colour change once the difficulty table is known.
  void HandlerBaseColorCount() {}
};

}  // namespace MainGame
