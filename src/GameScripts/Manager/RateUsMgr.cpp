/*
 * Decides whether the rating dialog follows a won level, and runs the platform's review flow in
 * two steps. Every gate that fails in CheckAndShowRateUs gives false with nothing opened.
 */
#include "GameScripts/Manager/RateUsMgr.h"

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RateUsPanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "Host/Review.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

bool RateUsMgr::CheckAndShowRateUs(GameMode mode) {
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TestReviewPop) != 2) return false;
  if (CPlayerPrefs::GetBool(KEY_USER_RATE_US, false, true)) return false;
  LevelMgr* levels = LevelMgr::S();
  // Without a level manager the saved level number is tested instead.
  const int level = levels ? levels->Level() : SaveData::GameLevel();
  if (level != 9 && level != 300) return false;
  auto* ui = ZorvFramework::UIMgr::S();
  if (!ui) return false;
  // The dialog receives the result as its argument: PassedDaily for a daily game, PassedLevel for
  // the rest.
  const GameResult result = mode == GameMode::Daily ? GameResult::PassedDaily : GameResult::PassedLevel;
  ui->OpenDialogPanel<RateUsPanel>(ZorvFramework::UIArgs{result});
  return true;
}

void RateUsMgr::ShowRateUs() {
  Host::Review().RequestReviewFlow([](std::optional<Host::ReviewInfo> info, Host::ReviewError error) {
    // A failed request ends here silently, with no retry.
    if (info && error == Host::ReviewError::NoError) Host::Review().LaunchReviewFlow(*info, nullptr);
  });
}

}  // namespace MainGame
