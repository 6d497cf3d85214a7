#pragma once
// The real start-up ends on the first screen: the game screen on level 1 for a
// new install, home for everyone else. Screen tests wait for it before they
// open anything, so the start-up's own screen never lands over theirs.
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/TestApp.h"

namespace Kivra::Testing {

inline bool WaitForFirstScreen(TestApp& app, double seconds = 20) {
  return app.WaitFor(
      [] {
        auto* started = MainGame::ApplicationMgr::S();
        auto* ui = ZorvFramework::UIMgr::Existing();
        if (!started || !started->started() || !ui) return false;
        auto* home = ui->FindPanel<MainGame::HomePanel>();
        auto* game = ui->FindPanel<MainGame::GamePanel>();
        return (home && home->node()->activeInHierarchy()) ||
               (game && game->Board() && game->Board()->IsBuilt() && game->Entered());
      },
      seconds, "the first screen");
}

// As a returning player sees it: the first screen, then home in place of the
// new install's first level, whose tutorial covers every dialog.
inline bool SettleOnHome(TestApp& app) {
  if (!WaitForFirstScreen(app)) return false;
  auto* ui = ZorvFramework::UIMgr::S();
  if (ui->FindPanel<MainGame::GamePanel>()) {
    ui->ClosePanel<MainGame::GamePanel>();
    MainGame::PanelHelper::ShowHomePanel();
  }
  return app.WaitFor(
      [ui] {
        auto* home = ui->FindPanel<MainGame::HomePanel>();
        return home && home->node()->activeInHierarchy() && !ui->FindPanel<MainGame::GamePanel>();
      },
      10, "home");
}

}  // namespace Kivra::Testing
