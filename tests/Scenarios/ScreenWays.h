#pragma once
// The player's ways about the real app, for scenarios: where a tap lands,
// whether home or a board is on the screen with nothing over it, and the way
// back there by close buttons and the back key.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Automation/SceneQuery.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Events/EventSystem.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/TestApp.h"

namespace Scenarios {

using namespace Kivra;
using Kivra::Testing::TestApp;
using MainGame::GamePanel;
using MainGame::HomePanel;

inline constexpr float kWidth = 1080, kHeight = 1920;
inline const Vec2 kCentre{kWidth / 2, kHeight / 2};

// Buttons that close what is on top, the likeliest first.
constexpr std::array<std::string_view, 10> kWaysOut{"+Close",        "+Back",         "btn_close", "+RankClose",
                                                    "+ContentClose", "+ALLCloseView", "+Cancel",   "+Claim",
                                                    "+Continue",     "+Skip"};

// What takes a tap there, or null.
inline Node* TopAt(Vec2 at) {
  std::vector<RaycastResult> hits;
  EventSystem::RaycastAll(at, hits);
  return hits.empty() ? nullptr : hits[0].node.Get();
}

inline std::string NameOf(Node* node) { return node ? node->PathFrom() : std::string("nothing"); }

inline bool Within(Node* node, Node* screen) {
  for (; node; node = node->parent())
    if (node == screen) return true;
  return false;
}

// Home, or a built board, is on the screen with nothing over it: a tap at its
// middle reaches it (or nothing at all).
inline bool HomeOrBoard() {
  auto* ui = ZorvFramework::UIMgr::Existing();
  if (!ui) return false;
  Node* top = TopAt(kCentre);
  if (auto* home = ui->FindPanel<HomePanel>(); home && home->node()->activeInHierarchy())
    if (!top || Within(top, home->node())) return true;
  auto* game = ui->FindPanel<GamePanel>();
  if (!game || !game->node()->activeInHierarchy() || !game->Board() || !game->Board()->IsBuilt()) return false;
  return !top || Within(top, game->node());
}

// The player's way out: a close button that takes the tap, else back.
inline bool WayOut(TestApp& app, std::string& tried) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (HomeOrBoard()) return true;
    bool tapped = false;
    size_t best = kWaysOut.size();
    Vec2 at;
    std::string path;
    for (const auto& node : app.Tree()) {
      const std::string_view name = std::string_view(node.path).substr(node.path.rfind('/') + 1);
      const size_t rank = size_t(std::find(kWaysOut.begin(), kWaysOut.end(), name) - kWaysOut.begin());
      if (!node.rect || rank >= best) continue;
      const Vec2 centre{node.rect->x + node.rect->width / 2, node.rect->y + node.rect->height / 2};
      if (Node* n = app.Find(node.path); !n || !Automation::HitsNode(centre, n)) continue;
      best = rank, at = centre, path = node.path;
    }
    if (best < kWaysOut.size()) {
      app.TapAt(at);
      tried += " tap " + path;
      tapped = true;
    }
    if (!tapped) {
      app.Back();
      tried += " back";
    }
    app.Run(1.2);
  }
  return HomeOrBoard();
}

// The panels and host overlays on the screen.
inline std::string ActiveScreens(TestApp& app) {
  std::string out;
  for (const auto& node : app.Tree()) {
    const auto depth = std::count(node.path.begin(), node.path.end(), '/');
    if (node.path.starts_with("UIRoot/") && depth == 2)
      out += node.path.substr(node.path.find('/', 7) + 1) + " ";
    else if (depth == 0 && node.path != "UIRoot" && !node.path.starts_with("["))
      out += node.path + " ";
  }
  return out;
}

}  // namespace Scenarios
