#pragma once
// The cake challenge.
#include <cstdint>
#include <string>
#include <utility>

#include "GameScripts/Model/BoardCache.h"
#include "GameScripts/Rules/Dealing.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

// TODO: planned header of the cake challenge, not written yet; until then the
// challenge is off, and the generated name is empty, which the profile reads
// as its fixed fallback.
class CakeChallenge_Handle : public ZorvFramework::TMonoSingleton<CakeChallenge_Handle> {
  KIVRA_COMPONENT(CakeChallenge_Handle, ZorvFramework::TMonoSingleton<CakeChallenge_Handle>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/CakeChallenge_Handle";

  static std::string GenerateRandomUsername() { return {}; }
  // The event switch of the two cake tests.
  static bool OpenCkaeTest() { return false; }
  // An event is running now.
  bool CheckStartCakeState() { return false; }
  // TODO: the home checks, each of which may open the ranking dialog.
  void Cake_CheckHomeOpenState() {}
  void Cake_CheckHomeState() {}
  // TODO: the ranking took a show of the level-complete view over.
  static inline bool ShowCakeViewState = false;
  // TODO: the challenge's state; 3 is UserHaveRankNoChange.
  int32_t CakeState() { return 0; }
  // TODO: opens the ranking view, as a pop-up or by hand, from the ending or home.
  void ShowCakeView(bool popup, bool fromHome) { (void)popup, (void)fromHome; }
  // From the tile count per icon, the icon whose tiles become cakes and its
  // count; (-1, 0) when none fits.
  static std::pair<int32_t, int32_t> FindReplacement(const Rules::IconCounts& groups) {
    (void)groups;
    return {-1, 0};
  }
  // After a won level: the schedule step, then the level's score.
  void Cake_CheckLevelEndState(int32_t levelID) { (void)levelID; }
  void LevelEndHandle() {}
  // Levels won in the current event.
  int32_t CakeSuccessLevelNumber_Ing() { return 0; }
  void SetCakeSuccessLevelNumber_Ing(int32_t value) { (void)value; }

  // Used by the game board and screen base.
  // TODO: may turn tiles of a saved normal board into cake tiles.
  void LeveCacheHandle(BoardCache& cache) { (void)cache; }
  // TODO: the event's number, for analytics.
  int32_t CakeOpenNumber() { return 0; }
  // Cake tiles collected in the running level.
  int32_t UserLevelHaveCakeNumber = 0;
  // Used by the game screen.
  // TODO: the event's bookkeeping of a lost level.
  void GameFail() {}
  // Set when the event opens for the first time; the game screen reads and clears it.
  static inline bool FristOpenCake = false;
};

}  // namespace MainGame
