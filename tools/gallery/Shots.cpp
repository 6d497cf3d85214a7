// The shots, in the order a player meets the screens. Each opens its screen
// the way the game does and waits for it; closing goes back to home.
#include "Gallery.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyRushPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RateUsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RemoveAdsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/TurnTablePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/DailyChallengePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/DailySucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ShopPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

using ZorvFramework::UIMgr;

namespace gallery {

namespace {

template <class Panel>
bool Showing(Gallery& g, double seconds = 10) {
  return g.WaitFor(
      [] {
        auto* panel = UIMgr::S()->FindPanel<Panel>();
        return panel && panel->node()->activeInHierarchy();
      },
      seconds);
}

template <class Panel>
void Close(Gallery&) {
  UIMgr::S()->ClosePanel<Panel>();
}

}  // namespace

const std::vector<Shot>& Shots() {
  static const std::vector<Shot> shots = {
      // A new install starts on level 1; home is what a returning player sees.
      {"game-tutorial", [](Gallery& g) { return Showing<MainGame::GamePanel>(g, 20); },
       [](Gallery& g) {
         Close<MainGame::GamePanel>(g);
         MainGame::PanelHelper::ShowHomePanel();
       }},
      {"home", [](Gallery& g) { return Showing<MainGame::HomePanel>(g, 20); }, nullptr},
      {"game",
       [](Gallery& g) {
         MainGame::PanelHelper::ShowGamePanel(MainGame::GameMode::Normal);
         return Showing<MainGame::GamePanel>(g);
       },
       [](Gallery& g) {
         Close<MainGame::GamePanel>(g);
         MainGame::PanelHelper::ShowHomePanel();
       }},
      {"daily",
       [](Gallery& g) {
         MainGame::PanelHelper::ShowDailyPanel(0, std::nullopt, false);
         return Showing<MainGame::DailyChallengePanel>(g);
       },
       [](Gallery& g) {
         Close<MainGame::DailyChallengePanel>(g);
         MainGame::PanelHelper::ShowHomePanel();
       }},
      {"daily-success",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<MainGame::DailySucceedPanel>();
         return Showing<MainGame::DailySucceedPanel>(g);
       },
       Close<MainGame::DailySucceedPanel>},
      {"login-award",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<MainGame::DailyawardPanel>({1});
         return Showing<MainGame::DailyawardPanel>(g);
       },
       Close<MainGame::DailyawardPanel>},
      {"daily-rush",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<MainGame::DailyRushPanel>({1});
         return Showing<MainGame::DailyRushPanel>(g);
       },
       Close<MainGame::DailyRushPanel>},
      {"slot-machine",
       [](Gallery& g) {
         // The loading screen reads the turntable's tables; until it exists the shot does.
         MainGame::ConfigMgr::S()->Init();
         g.Run(0.5);
         UIMgr::S()->OpenPanel<MainGame::TurnTablePanel>();
         return Showing<MainGame::TurnTablePanel>(g);
       },
       Close<MainGame::TurnTablePanel>},
      {"shop",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<MainGame::ShopPanel>();
         return Showing<MainGame::ShopPanel>(g);
       },
       Close<MainGame::ShopPanel>},
      {"remove-ads-offer",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<MainGame::RemoveAdsPanel>({false});
         return Showing<MainGame::RemoveAdsPanel>(g);
       },
       Close<MainGame::RemoveAdsPanel>},
      {"purchase-no-network",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<MainGame::PurchaseStatePanel>({4, MainGame::PurchaseState::NetworkError});
         return Showing<MainGame::PurchaseStatePanel>(g);
       },
       Close<MainGame::PurchaseStatePanel>},
      {"rate-us",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<MainGame::RateUsPanel>();
         return Showing<MainGame::RateUsPanel>(g);
       },
       Close<MainGame::RateUsPanel>},
  };
  return shots;
}

}  // namespace gallery
