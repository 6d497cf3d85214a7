#pragma once
// The rate-us prompt.

namespace MainGame {

// TODO: planned header of the rate-us manager, not written yet.
class RateUsMgr {
 public:
  // TODO: opens the rate-us dialog after a win when due; true when it did.
  static bool CheckAndShowRateUs() { return false; }
};

}  // namespace MainGame
