#pragma once
// Once-only conversion events of newly installed players: early rewarded
// counts, advertisement totals of players past level 40 within a week, and
// three-day advertisement value above the remote top-percent thresholds,
// each guarded by its own stored flag. Run on every revenue report and after
// every won level.

#include "GameScripts/Constants.h"

namespace MainGame {

class IncreaseHelper {
 public:
  static constexpr const char* NewIncreaseEventKey = Constants::KEY_USER_NEW_INCREASE_EVENT;

  static void LogPassLevelAndAdEvent();
  static void LogNewAdLtvEvent();
};

}  // namespace MainGame
