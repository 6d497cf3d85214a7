#pragma once
// The home screen.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class HomePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(HomePanel, ZorvFramework::AbstractPanel)
};

}  // namespace MainGame
