#pragma once
// The win-streak basket: bomb, add-count and rainbow tiles on the boards after
// consecutive wins.
#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Rules/Dealing.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

// TODO: planned header of the victory basket, not written yet; until then
// the streak never grows and no tile is placed.
class VictoryBasketMgr : public ZorvFramework::TMonoSingleton<VictoryBasketMgr> {
  KIVRA_COMPONENT(VictoryBasketMgr, ZorvFramework::TMonoSingleton<VictoryBasketMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/VictoryBasketMgr";

  // Places the streak's tiles on a freshly coloured level.
  void FixToVictoryBasketTile(LevelLayers& layers, const Rules::IconCounts& counts) { (void)layers, (void)counts; }
  // After a won normal level.
  void Success_VictoryBasketDataHandle() {}
  // TODO: the basket feature is on for this player.
  bool IsShowVictoryBasket() { return false; }
  // TODO: the stored streak count.
  int32_t GetVictoryBasketCount() { return 0; }
  // TODO: opens the basket tip from the level-complete view.
  void Success_ShowVictoryBasketPanel() {}
};

}  // namespace MainGame
