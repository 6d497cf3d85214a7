#pragma once
// Level boxes: all tiles of one icon become keys on some levels.
#include <cstdint>
#include <vector>

#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Rules/Dealing.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the level boxes, not written yet; until then no
// level gets a box.
class LevelRandomRewardMgr : public ZorvFramework::TSingleton<LevelRandomRewardMgr> {
 public:
  // Marks the key tiles of a freshly coloured level, or drops the box record.
  void FixKeyTile(int32_t level, LevelLayers& layers, const Rules::IconCounts& counts,
                  const std::vector<int32_t>& used) {
    (void)level, (void)layers, (void)counts, (void)used;
  }
  // TODO: the level carries a box.
  bool IsRandomRewardLevel(int32_t level) {
    (void)level;
    return false;
  }
  // TODO: the box would be lost with this attempt: its record exists, is not
  // full, neither failed nor rewarded.
  bool BoxAtRisk() { return false; }
};

}  // namespace MainGame
