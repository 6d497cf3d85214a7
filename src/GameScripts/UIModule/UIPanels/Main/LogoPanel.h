#pragma once
// The logo start-up screen: the logo over the home scenery; the base does the rest.
#include "GameScripts/UIModule/Components/Logo/BaseLogoPanel.h"

namespace MainGame {

class LogoPanel : public BaseLogoPanel {
  KIVRA_COMPONENT(LogoPanel, BaseLogoPanel)
  ZORV_UI_INFO(LogoPanel)
 public:
  void UpdateProgress(float progress) override { BaseLogoPanel::UpdateProgress(progress); }
};

}  // namespace MainGame
