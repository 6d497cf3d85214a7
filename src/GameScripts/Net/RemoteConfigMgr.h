#pragma once
// Remote configuration and the IP lookup.
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// TODO: planned header of the remote-configuration manager, not written yet.
class RemoteConfigMgr : public ZorvFramework::TSingleton<RemoteConfigMgr> {
 public:
  // TODO: sets the defaults, fetches, and starts the IP lookup.
  void Init() {}
  // TODO: the remote advertisement-revenue threshold of the player's country
  // for a top percentile; 0 (no threshold) until then.
  double GetUserRevenue(int percent) {
    (void)percent;
    return 0;
  }
};

}  // namespace MainGame
