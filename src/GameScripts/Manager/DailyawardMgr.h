#pragma once
// The seven-day login award.

namespace MainGame {

// TODO: planned header of the login-award manager, not written yet.
class DailyawardMgr {
 public:
  // Set when a player first joins the login-award test; the home screen opens the award then.
  static inline bool FristOpenDailyAwardPanel = false;
  // Used by the game screen base.
  // TODO: opens the login award after a win when due; true when it did.
  static bool IsDailyAwardPanelPop_Home() { return false; }
};

}  // namespace MainGame
