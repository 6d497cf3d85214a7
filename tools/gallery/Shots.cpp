// The shots, in the order a player meets the screens. Each opens its screen
// the way the game does and waits for it; closing goes back to home.
#include "Gallery.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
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
  };
  return shots;
}

}  // namespace gallery
