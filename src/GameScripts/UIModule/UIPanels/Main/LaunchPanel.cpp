/*
 * Shows a random loading tip on opening and mirrors each progress value in the bar and the
 * per-cent text, after handing the value to the base.
 */
#include "GameScripts/UIModule/UIPanels/Main/LaunchPanel.h"

#include <cmath>
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

#include "Engine/Core/Format.h"
#include "Engine/Core/Random.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(LaunchPanel, 0, 0)
ZORV_BIND_UI(LaunchPanel, {"Content/Progress/+Progress", &LaunchPanel::Progress},
             {"Content/+tex_content", &LaunchPanel::tex_content},
             {"Content/Progress/+tex_progress", &LaunchPanel::tex_progress})

namespace {
// Tips "loading_1" to "loading_39"; the table's fortieth is not drawn.
constexpr int kTips = 39;
}  // namespace

void LaunchPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseLogoPanel::OnPanelOpen(args);
  // The upper end is left out, so Range(1, 40) draws 1 to 39; a draw of 7 looks up the key
  // loading_7.
  const int n = Kivra::Random::Current().Range(1, kTips + 1);
  if (tex_content) tex_content->text = ZorvFramework::I18NMgr::GetCurStr(Kivra::Format("loading_{0}", n));
}

// Takes a fraction: 0.5 gives 50%, and 0.125 makes 12.5, which rounds to 13%. Nothing is clamped,
// so a value above 1 reads as more than 100%.
std::string LaunchPanel::PercentText(float progress) {
  // Halves round away from zero, as the number format "0" does.
  return Kivra::Format("{0}%", std::lround(double(progress) * 100.0));
}

void LaunchPanel::UpdateProgress(float progress) {
  BaseLogoPanel::UpdateProgress(progress);
  if (Progress) Progress->fillAmount = progress;
  if (tex_progress) tex_progress->text = PercentText(progress);
}

}  // namespace MainGame
