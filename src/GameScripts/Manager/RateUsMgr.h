#pragma once
// When the rate-us dialog takes over after a won level, and the store's
// in-app review for a five-star rating.
#include "GameScripts/Constants.h"
#include "GameScripts/Model/GameDefine.h"

namespace MainGame {

class RateUsMgr {
 public:
  static constexpr const char* KEY_USER_RATE_US = Constants::KEY_USER_RATE_US;

  // After a won level, before any other follow-up: queues the dialog and
  // answers true when due (group 2 of "test_review_pop", not yet rated five
  // stars, level 9 or 300). The dialog then opens the result screen itself.
  static bool CheckAndShowRateUs(GameMode mode = GameMode::Normal);
  // Requests the review flow and launches it with what the request gave.
  static void ShowRateUs();
};

}  // namespace MainGame
