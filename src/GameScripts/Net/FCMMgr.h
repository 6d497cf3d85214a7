#pragma once
// Push messaging and the registration of its token.
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the push-messaging manager, not written yet.
class FCMMgr : public ZorvFramework::TSingleton<FCMMgr> {
 public:
  // TODO: asks for the token and registers it.
  void Init() {}
};

}  // namespace MainGame
