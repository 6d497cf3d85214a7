#pragma once
// The home screen.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class HomePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(HomePanel, ZorvFramework::AbstractPanel)
 public:
  // TODO: shows the login-award icon when today's award is still to claim.
  void CheckDailyAwardIconShow() {}
};

}  // namespace MainGame
