#pragma once
// The launch start-up screen: a progress bar with its per-cent figure and a
// loading tip, over a longer delay than the logo screen's.
#include <string>

#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/UIModule/Components/Logo/BaseLogoPanel.h"

namespace MainGame {

class LaunchPanel : public BaseLogoPanel {
  KIVRA_COMPONENT(LaunchPanel, BaseLogoPanel, time)
  ZORV_UI_INFO(LaunchPanel)
 public:
  // The screen's delay time, in seconds.
  float time = 3;

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  float GetDelayTime() override { return time; }
  void UpdateProgress(float progress) override;

  // A progress value as the figure shows it: a whole number and "%".
  static std::string PercentText(float progress);

  Kivra::Ref<Kivra::UIImage> Progress;
  Kivra::Ref<Kivra::Text> tex_content;
  Kivra::Ref<Kivra::Text> tex_progress;
};

}  // namespace MainGame
