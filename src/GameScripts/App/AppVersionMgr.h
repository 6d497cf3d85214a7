#pragma once
// The install state: new from the first start until the first start after an
// app update, old from then on; decided once per run at start-up. The first
// start also sets up the new player.
#include <cstdint>

#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

enum class UserState : int32_t { Old = 1, New = 2 };

class AppVersionMgr : public ZorvFramework::TSingleton<AppVersionMgr> {
 public:
  // New until Init has run; tests may set it.
  UserState m_State = UserState::New;
  UserState State() const { return m_State; }

  // Decides the state from the stored one and the stored version code.
  void Init();
  // The start-up batches of experiments for the state, then everyone's.
  void InitAbTest();
  // The first start: install date, the starting coins, conversion events on.
  void HandlerNewUser();

  // Stored values: the last decided state (2 when absent) and the version
  // code of the last start (0: never started).
  static int32_t UserStateCache();
  static void SetUserStateCache(int32_t v);
  static int32_t AppVersion();
  static void SetAppVersion(int32_t v);
};

}  // namespace MainGame
