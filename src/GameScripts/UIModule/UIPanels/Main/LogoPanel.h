#pragma once
// The logo start-up screen.
#include "GameScripts/UIModule/Components/Logo/BaseLogoPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class LogoPanel : public BaseLogoPanel {
  KIVRA_COMPONENT(LogoPanel, BaseLogoPanel)
};

}  // namespace MainGame
