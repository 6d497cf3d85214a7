#pragma once
// The seven-day login award.
#include <functional>

namespace MainGame {

// TODO: planned header of the login-award manager, not written yet.
class DailyawardMgr {
 public:
  // Set when a player first joins the login-award test; the home screen opens the award then.
  static inline bool FristOpenDailyAwardPanel = false;
  // TODO: the home button shows while a claim of today is left.
  static bool HomeShowICon() { return false; }
  // TODO: the award pops up by itself on the home screen.
  static bool CheckShowDailyAwardPanel() { return false; }
  // TODO: opens the award 0.5 s later; `closed` runs when it closes.
  static void PopDailyAwardPanel_Home(std::function<void()> closed) { (void)closed; }
  // Used by the game screen base.
  // TODO: opens the login award after a win when due; true when it did.
  static bool IsDailyAwardPanelPop_Home() { return false; }
};

}  // namespace MainGame
