#pragma once
// Once-only conversion and advertisement-value events after a won level.

namespace MainGame {

// TODO: planned header of the conversion events, not written yet; until
// then nothing is sent.
class IncreaseHelper {
 public:
  static void LogPassLevelAndAdEvent() {}
  static void LogNewAdLtvEvent() {}
};

}  // namespace MainGame
