#pragma once
// The launch start-up screen.
#include "GameScripts/UIModule/Components/Logo/BaseLogoPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class LaunchPanel : public BaseLogoPanel {
  KIVRA_COMPONENT(LaunchPanel, BaseLogoPanel)
};

}  // namespace MainGame
