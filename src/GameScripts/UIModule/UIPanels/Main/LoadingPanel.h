#pragma once
// The loading mask; it closes itself.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class LoadingPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(LoadingPanel, ZorvFramework::AbstractPanel)
};

}  // namespace MainGame
