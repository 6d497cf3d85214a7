#pragma once
// The win-streak basket: bomb, add-count and rainbow tiles on the boards after
// the first, second and third consecutive normal-mode win. A restart after a
// loss sets the streak to -1, so the first win after it counts nothing.
#include <cstdint>

#include "GameScripts/Model/LevelLayer.h"
#include "GameScripts/Rules/Dealing.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

class VictoryBasketMgr : public ZorvFramework::TMonoSingleton<VictoryBasketMgr> {
  KIVRA_COMPONENT(VictoryBasketMgr, ZorvFramework::TMonoSingleton<VictoryBasketMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/VictoryBasketMgr";
  enum class OpenType : int32_t { Fail = 0, Success = 1 };

  static bool IsShowVictoryBasket();
  static int32_t GetVictoryBasketCount();
  // After a won normal level, last of the level manager's bookkeeping.
  void Success_VictoryBasketDataHandle();
  // When a lost level is restarted, after its new board was built.
  void ResertVictoryBasketCount();
  void AddVictoryBasketCount();

  // Places the streak's tiles on a freshly coloured level.
  void FixToVictoryBasketTile(LevelLayers& layers, const Rules::IconCounts& counts);

  void Success_ShowVictoryBasketPanel();
  bool Fail_ShowVictoryBasketPanel();

  // The tray keeps its ordinary layout.
  bool LevelISAddMatchedNumber();
  void SetLevelISAddMatchedNumber();
};

}  // namespace MainGame
