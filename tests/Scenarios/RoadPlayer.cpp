#include "Scenarios/RoadPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "Engine/App/HostOverlay.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/UIModule/Components/Game/Bottom/GameBottom.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "Host/Desktop/Ads/DesktopAds.h"
#include "Host/Desktop/Ads/TestAdCard.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/TestApp.h"

using MainGame::GameBoard;
using MainGame::GameCard;
using MainGame::GameGuide;
using MainGame::GamePanel;
using MainGame::GameState;

namespace Scenarios {

namespace {

// Frames between two taps on the board: a quick player.
constexpr int kTapGap = 3;
// Game time with nothing to press before the screen counts as a dead end.
constexpr double kDeadEnd = 40;
// Presses of one button in a row that count as a button with no effect.
constexpr int kRepeats = 40;

std::string PathOf(const Kivra::Node* node) {
  std::string path;
  for (const Kivra::Node* n = node; n; n = n->parent()) path = "/" + n->name() + path;
  return path;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The open panel drawn on top, shown and ready, or null.
ZorvFramework::AbstractPanel* TopPanel() {
  auto* ui = ZorvFramework::UIMgr::Existing();
  if (!ui) return nullptr;
  ZorvFramework::AbstractPanel* top = nullptr;
  int best = 0;
  for (auto& info : ui->activePanelInfoList()) {
    ZorvFramework::AbstractPanel* p = info ? info->abstractPanel() : nullptr;
    if (!p || !p->node() || !p->node()->activeInHierarchy()) continue;
    if (!top || info->sortOrder() >= best) {
      top = p;
      best = info->sortOrder();
    }
  }
  return top;
}

// How much a player wants to press a button of this name or label; 0: not
// known, -1: left alone.
// Claims and ways on come first, then ways out; purchases, settings and
// side screens are left alone.
int Wish(const std::string& name) {
  const std::string n = Lower(name);
  for (const char* avoid :
       {"buy",    "restore",      "setting", "coins",   "shop",    "language", "skin",    "tips",      "info",
        "trophy", "notification", "addcoin", "profile", "picture", "rank",     "daily",   "turntable", "cake",
        "star",   "coming",       "btn_add", "prize",   "left",    "right",    "daycell", "gmopen"})
    if (n.find(avoid) != std::string::npos) return -1;
  const std::pair<const char*, int> wishes[] = {{"claim", 100}, {"collect", 95}, {"continue", 90}, {"next", 85},
                                                {"spin", 80},   {"review", 75},  {"close", 70},    {"skip", 65},
                                                {"dont", 60},   {"confirm", 55}, {"ok", 50},       {"allow", 45},
                                                {"play", 40},   {"tap", 20},     {"background", 5}};
  for (auto [word, wish] : wishes)
    if (n.find(word) != std::string::npos) return wish;
  return 0;
}

// What a tap at the node's centre reaches instead of it.
std::string Cover(const Kivra::Node* node) {
  auto rect = Kivra::Automation::ScreenRect(node);
  if (!rect) return " (no place on the screen)";
  std::vector<Kivra::RaycastResult> hits;
  Kivra::EventSystem::RaycastAll({rect->x + rect->width / 2, rect->y + rect->height / 2}, hits);
  if (hits.empty() || !hits.front().node) return " (nothing takes a tap there)";
  return " (covered by " + PathOf(hits.front().node.Get()) + ")";
}

// A button as a player reads it: its name, or better the words on it.
int WishFor(const Kivra::Selectable* button) {
  int wish = Wish(button->node()->name());
  if (wish < 0) return 0;
  std::vector<Kivra::Text*> labels;
  button->node()->GetComponentsInChildren(labels, false);
  for (Kivra::Text* label : labels) {
    const int w = Wish(label->text);
    if (w < 0) return 0;
    wish = std::max(wish, w);
  }
  return wish;
}

}  // namespace

bool RoadPlayer::PlayUntil(const std::function<bool()>& done, double seconds) {
  const double until = app_.engine().clock.timeExact() + seconds;
  idleSince_ = -1;
  while (!done()) {
    if (failed_) return false;
    const double now = app_.engine().clock.timeExact();
    if (now > until) {
      ADD_FAILURE() << "gave up after " << seconds << " s of play\n" << Describe();
      return false;
    }
    if (Turn()) {
      idleSince_ = -1;
      continue;
    }
    if (idleSince_ < 0) idleSince_ = now;
    if (now - idleSince_ > kDeadEnd) {
      app_.Screenshot("road_dead_end.png");
      ADD_FAILURE() << "nothing to press for " << kDeadEnd << " s: a screen with no way on\n" << Describe();
      return false;
    }
    app_.Step(4);
  }
  return true;
}

bool RoadPlayer::Turn() {
  if (Kivra::HostOverlay::Top()) return OnAdvertisement();
  // A tile a tap reaches is free to play; a dialog over the board takes the taps.
  auto* ui = ZorvFramework::UIMgr::Existing();
  GamePanel* game = ui ? ui->FindPanel<GamePanel>() : nullptr;
  if (game && game->node()->activeInHierarchy() && OnBoard(game)) return true;
  return OnButtons();
}

bool RoadPlayer::OnAdvertisement() {
  auto* card = dynamic_cast<Host::Desktop::TestAdCard*>(Kivra::HostOverlay::Top());
  if (!card) {
    // A store sheet: nothing is bought on the road.
    return OnButtons();
  }
  // A rewarded advertisement is watched until it pays, then closed.
  const bool rewarded = card->ad() && card->ad()->format() == Host::AdFormat::Rewarded;
  if (!card->closable() || (rewarded && card->time() < Host::Desktop::DesktopAds::kRewardAfter + 0.2)) {
    app_.Step(10);
    return true;
  }
  if (card->close && TapIfReachable(card->close->node())) {
    ++stats_.adsWatched;
    app_.Step(2);
    return true;
  }
  app_.Step(10);
  return true;
}

bool RoadPlayer::OnBoard(GamePanel* game) {
  GameBoard* board = game->Board();
  if (!board || !board->IsBuilt() || !game->Entered()) return false;
  if (checkBoard) {
    ++stats_.boardsChecked;
    const std::string wrong = board->CheckInvariant();
    if (!wrong.empty()) {
      ADD_FAILURE() << "level " << game->Level() << ": the board's invariant broke: " << wrong;
      checkBoard = false;
    }
  }
  // The first levels' hand points at the tile to tap.
  if (game->gameState == GameState::Guide) {
    const auto guide = game->Guide() ? game->Guide()->CurrentGuide() : GameGuide::GuideType::None;
    if (guide != GameGuide::GuideType::Level1 && guide != GameGuide::GuideType::Level2) return false;
    for (const auto& c : board->GetTouchGuideCards(game->Level()))
      if (c && !c->Matched() && c->CanTouch()) {
        if (!TapIfReachable(c->content ? c->content.Get() : c->node())) return false;
        ++stats_.tileTaps;
        app_.Step(20);
        return true;
      }
    return false;
  }
  if (game->gameState != GameState::Gaming) return false;

  // What a player sees: the free tiles and the tray.
  std::map<int, std::vector<GameCard*>> free;
  for (const auto& c : board->BoardTiles())
    if (c && c->CanTouch() && !c->Matched()) free[c->Id()].push_back(c.Get());
  if (free.empty()) return false;
  std::map<int, int> tray;
  for (const auto& c : board->MatchCards())
    if (c && !c->Grouped()) ++tray[c->Id()];
  const int used = board->MatchCount();
  const int room = board->MatchedMaxCount - used;

  // A triple the tray can take, the fewest taps first; else the icon with
  // most of a triple in sight, then most in the tray.
  int pick = -1, need = 99, sight = -1, inTray = -1;
  for (auto& [id, tiles] : free) {
    const int t = tray.count(id) ? tray[id] : 0;
    const int n = int(tiles.size());
    if (t + n >= 3 && 3 - t < need) {
      pick = id;
      need = 3 - t;
    }
  }
  if (pick < 0 || need > room) {
    pick = -1;
    for (auto& [id, tiles] : free) {
      const int t = tray.count(id) ? tray[id] : 0;
      const int s = std::min(3, t + int(tiles.size()));
      if (s > sight || (s == sight && t > inTray)) {
        pick = id;
        sight = s;
        inTray = t;
      }
    }
    // One slot left and no triple to close: a prop before the last tile.
    const int t = tray.count(pick) ? tray[pick] : 0;
    if (room <= 1 && t < 2 && OnProps(game)) return true;
    if (room <= 2 && t == 0 && OnProps(game)) return true;
  }
  // Of that icon, the tile that uncovers most is not known: take the top one.
  std::vector<GameCard*>& tiles = free[pick];
  std::sort(tiles.begin(), tiles.end(), [](GameCard* a, GameCard* b) { return a->Layer() > b->Layer(); });
  for (GameCard* tile : tiles)
    if (TapIfReachable(tile->content ? tile->content.Get() : tile->node())) {
      ++stats_.tileTaps;
      repeats_ = 0;
      app_.Step(kTapGap);
      return true;
    }
  return false;
}

bool RoadPlayer::OnProps(GamePanel* game) {
  if (game->Board()->IsPlayingAnim()) {
    app_.Step(2);
    return true;
  }
  MainGame::GameBottom* bottom = game->Bottom();
  if (!bottom) return false;
  const double now = app_.engine().clock.timeExact();
  if (now - lastProp_ < 1.5) return false;
  for (Kivra::Node* prop : {bottom->GetSolve(), bottom->GetShuffle(), bottom->GetUndo()})
    if (prop && prop->activeInHierarchy() && TapIfReachable(prop)) {
      lastProp_ = now;
      ++stats_.props;
      app_.Step(6);
      return true;
    }
  return false;
}

std::vector<Kivra::Selectable*> RoadPlayer::ReachableButtons(bool wished) const {
  std::vector<Kivra::Selectable*> all, out;
  Kivra::Scene::Current().FindObjectsOfType(all);
  for (Kivra::Selectable* s : all) {
    if (!s->IsInteractable() || (wished && WishFor(s) == 0)) continue;
    // Faded out: not there for a player.
    if (Kivra::CanvasGroup::AlphaOf(s->node()) < 0.05f) continue;
    auto rect = Kivra::Automation::ScreenRect(s->node());
    if (!rect || rect->width <= 0 || rect->height <= 0) continue;
    const Kivra::Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
    if (Kivra::Automation::HitsNode(centre, s->node())) out.push_back(s);
  }
  return out;
}

bool RoadPlayer::OnButtons() {
  Kivra::Selectable* best = nullptr;
  int wish = 0;
  for (Kivra::Selectable* s : ReachableButtons(true)) {
    const int w = WishFor(s);
    if (w > wish) {
      best = s;
      wish = w;
    }
  }
  if (!best) return false;
  ZorvFramework::AbstractPanel* top = TopPanel();
  const std::string key = (top ? top->node()->name() : std::string("?")) + ":" + best->node()->name();
  if (!TapIfReachable(best->node())) return false;
  ++stats_.presses[key];
  if (std::getenv("ROAD_TRACE")) std::printf("%.2f press %s\n", app_.engine().clock.timeExact(), key.c_str());
  // The same button again and again, and nothing else: it leads nowhere.
  repeats_ = key == lastPress_ ? repeats_ + 1 : 0;
  lastPress_ = key;
  if (repeats_ == kRepeats) {
    ADD_FAILURE() << key << " pressed " << kRepeats << " times over: a button with no effect\n" << Describe();
    failed_ = true;
  }
  app_.Step(6);
  return true;
}

bool RoadPlayer::TapIfReachable(const Kivra::Node* node) {
  auto rect = Kivra::Automation::ScreenRect(node);
  if (!rect || rect->width <= 0 || rect->height <= 0) return false;
  const Kivra::Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
  if (!Kivra::Automation::HitsNode(centre, node)) return false;
  Tap(centre);
  return true;
}

void RoadPlayer::Tap(Kivra::Vec2 at) {
  ++stats_.taps;
  app_.TapAt(at);
}

std::string RoadPlayer::Describe() const {
  std::string out = "open panels (bottom to top):";
  if (auto* ui = ZorvFramework::UIMgr::Existing())
    for (auto& info : ui->activePanelInfoList())
      if (auto* p = info ? info->abstractPanel() : nullptr)
        out += " " + p->node()->name() + (p->node()->activeInHierarchy() ? "" : "(hidden)") + "@" +
               std::to_string(info->sortOrder());
  if (auto* overlay = Kivra::HostOverlay::Top()) out += "\nan overlay: " + PathOf(overlay->node());
  if (auto* game = dynamic_cast<GamePanel*>(TopPanel()))
    out += "\ngame screen: level " + std::to_string(game->Level()) + ", state " +
           std::string(Kivra::EnumName(game->gameState)) +
           (game->Board() ? ", tiles " + std::to_string(game->Board()->BoardTiles().size()) : std::string());
  out += "\nbuttons a tap reaches:";
  const auto reachable = ReachableButtons(false);
  for (Kivra::Selectable* s : reachable) out += "\n  " + PathOf(s->node());
  out += "\nother buttons shown:";
  std::vector<Kivra::Selectable*> all;
  Kivra::Scene::Current().FindObjectsOfType(all);
  for (Kivra::Selectable* s : all)
    if (std::find(reachable.begin(), reachable.end(), s) == reachable.end())
      out += "\n  " + PathOf(s->node()) + (s->IsInteractable() ? "" : " (not interactable)") + Cover(s->node());
  return out;
}

}  // namespace Scenarios
