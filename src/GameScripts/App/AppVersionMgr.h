#pragma once
// The install state: new from the first start until the first start after an
// app update, old from then on; decided once per run at start-up.
#include <cstdint>

namespace MainGame {

enum class UserState : int32_t { Old = 1, New = 2 };

// TODO: planned header of the install-state manager, not written yet; until
// it decides the state at start-up, every run counts as a new install.
class AppVersionMgr {
 public:
  static inline UserState State = UserState::New;
};

}  // namespace MainGame
