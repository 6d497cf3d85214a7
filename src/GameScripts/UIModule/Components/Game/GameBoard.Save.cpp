// The saved board: kept in step with every move, and rebuilt when an
// interrupted level is opened again.
#include <algorithm>
#include <set>
#include <tuple>

#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/Rules/Tray.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

namespace MainGame {

namespace {

// A tile is known by its icon and cell within its layer.
bool Same(const CardCache& e, const GameCard* card) {
  // All four fields must agree, so an entry stops matching once its tile changes icon or cell.
  // Code that does either has to call InitBoardCache.
  return e.id == card->Id() && e.row == card->Row() && e.col == card->Col() && e.layer == card->Layer();
}

}  // namespace

void GameBoard::StoreCache() {
  // The win deleted the record; a late write must not bring it back.
  if (_won) return;
  // The whole record goes out each time, so callers finish their edits to _cache first.
  LevelCacheMgr::S().UpdateLevelCache(_cache, Mode());
}

// Builds the record from the live board instead of patching it. Used after a shuffle, it also
// clears the finished mark that a lost board carries.
void GameBoard::InitBoardCache() {
  _cache = BoardCache();
  _cache.level = LevelMgr::S()->Level();
  _cache.date.reset();
  _cache.finished = false;
  for (const auto& [layer, cards] : _cards)
    for (const CardRef& c : cards) {
      if (!c) continue;
      CardCache e;
      e.id = c->Id();
      e.row = c->Row();
      e.col = c->Col();
      e.layer = c->Layer();
      e.matched = c->Matched();
      e.cardtype = c->cardType();
      // Filed under the tile's own layer, which SavedBoardFault later checks against the key.
      _cache.cards[c->Layer()].push_back(e);
    }
  // Tiles already leaving in a triple count as gone.
  for (const CardRef& c : _matchCards) {
    if (!c || c->Grouped()) continue;
    // A tray entry is a copy of the tile's board entry; a tile without one is left out, since
    // SavedBoardFault would refuse it. The order of _matchCards is kept, so an undo after a resume
    // takes back the same tile.
    auto layer = _cache.cards.find(c->Layer());
    if (layer == _cache.cards.end()) continue;
    auto& entries = layer->second;
    auto e = std::find_if(entries.begin(), entries.end(), [&](const CardCache& x) { return Same(x, c.Get()); });
    if (e != entries.end()) _cache.matchCards.push_back(*e);
  }
  StoreCache();
  if (Mode() == GameMode::Daily) DailyMgr::S().UpdateLastDailyDate();
}

void GameBoard::CacheAddMatchedCardCache(GameCard* card) {
  auto layer = _cache.cards.find(card->Layer());
  if (layer == _cache.cards.end()) return;
  auto& entries = layer->second;
  auto e = std::find_if(entries.begin(), entries.end(), [&](const CardCache& x) { return Same(x, card); });
  if (e == entries.end()) return;
  // Marked before the copy is made, so the board entry and the tray entry both say matched.
  e->matched = true;
  _cache.matchCards.push_back(*e);
  StoreCache();
}

// Changes only the record in memory and reports whether it did, so the caller knows if a write is
// due. The board entry stays matched, which makes the tile count as cleared.
bool GameBoard::ForgetMatchedCard(GameCard* card) {
  auto& tray = _cache.matchCards;
  auto e = std::find_if(tray.begin(), tray.end(), [&](const CardCache& x) { return Same(x, card); });
  if (e == tray.end()) return false;
  tray.erase(e);
  return true;
}

void GameBoard::CacheMatchedCard(GameCard* card) {
  if (ForgetMatchedCard(card)) StoreCache();
}

// Reverses CacheAddMatchedCardCache: out of the saved tray and unmatched on the board. A tile not
// in the saved tray leaves the record alone.
void GameBoard::CacheBackCard(GameCard* card) {
  auto& tray = _cache.matchCards;
  auto e = std::find_if(tray.begin(), tray.end(), [&](const CardCache& x) { return Same(x, card); });
  if (e == tray.end()) return;
  tray.erase(e);
  auto layer = _cache.cards.find(card->Layer());
  if (layer != _cache.cards.end())
    for (CardCache& x : layer->second)
      if (Same(x, card)) {
        x.matched = false;
        break;
      }
  // A tile back on the board means the board is playable again.
  _cache.finished = false;
  StoreCache();
}

// A finished record is passed over by both HasLevelCache and TakeSavedBoard, until CacheBackCard
// or InitBoardCache lifts the mark.
void GameBoard::CacheGameFinished() {
  _cache.finished = true;
  StoreCache();
}

namespace {

// Whether a saved board is one to resume at all, faults aside.
bool Unfinished(const BoardCache& cache) {
  if (cache.cards.empty() || cache.finished) return false;
  // A record with nothing left on the board cannot be played on.
  for (const auto& [layer, cards] : cache.cards)
    for (const CardCache& c : cards)
      if (!c.matched) return true;
  return false;
}

// A playable tray keeps a slot free, and no tray has more than eight.
constexpr size_t kLargestSavedTray = 7;

}  // namespace

// Describes the first fault met, or returns an empty string for a sound record. It checks cells,
// then the tray against the cells, then the rules of CheckInvariant. A null level skips the
// comparison with the level's map.
std::string GameBoard::SavedBoardFault(const BoardCache& cache, const LevelLayers* level) {
  std::set<std::tuple<int32_t, int32_t, int32_t>> cells;  // layer, row, col
  for (const auto& [layer, entries] : cache.cards) {
    const std::vector<LevelLayer>* fit = nullptr;
    if (level) {
      const auto it = level->find(layer);
      if (it == level->end()) return Kivra::Format("layer {0} is not one of the level's", layer);
      fit = &it->second;
    }
    for (const CardCache& e : entries) {
      if (e.layer != layer) return Kivra::Format("a tile of layer {0} is listed under layer {1}", e.layer, layer);
      // The insert fails when the cell is already taken, which is how a duplicate shows.
      if (!cells.emplace(layer, e.row, e.col).second)
        return Kivra::Format("two tiles at {0},{1} of layer {2}", e.row, e.col, layer);
      // The map's x is compared with the saved row and its y with the column.
      if (fit &&
          std::none_of(fit->begin(), fit->end(), [&](const LevelLayer& c) { return c.x == e.row && c.y == e.col; }))
        return Kivra::Format("layer {0} of the level has no cell {1},{2}", layer, e.row, e.col);
    }
  }
  // A lost board's tray is full; it is never resumed.
  if (!cache.finished && cache.matchCards.size() > kLargestSavedTray)
    return Kivra::Format("{0} tiles in the tray", cache.matchCards.size());
  std::set<std::tuple<int32_t, int32_t, int32_t>> tray;
  for (const CardCache& m : cache.matchCards) {
    const auto layer = cache.cards.find(m.layer);
    // A tray tile must also be a matched entry on the board with the same icon and cell, because
    // RecoverGame builds tray tiles from the board entries.
    const bool tapped =
        layer != cache.cards.end() && std::any_of(layer->second.begin(), layer->second.end(), [&](const CardCache& e) {
          return e.matched && e.id == m.id && e.row == m.row && e.col == m.col;
        });
    // The insert runs only for a tapped tile and fails on its second listing, so one tile cannot
    // fill two slots.
    if (!tapped || !tray.emplace(m.layer, m.row, m.col).second)
      return Kivra::Format("tray tile {0} at {1},{2} of layer {3} is not a tapped tile", m.id, m.row, m.col, m.layer);
  }
  return CheckInvariant(cache);
}

// Only asks, and changes nothing. It checks without the level's map, so TakeSavedBoard may still
// turn down a board accepted here.
bool GameBoard::HasLevelCache() {
  const std::optional<BoardCache> cache = LevelCacheMgr::S().GetLeveCache(Mode());
  if (!cache || !Unfinished(*cache) || !SavedBoardFault(*cache, nullptr).empty()) return false;
  // A daily record is not compared with the current level number; a normal one must match it.
  if (Mode() == GameMode::Daily) return true;
  return cache->level == LevelMgr::S()->Level();
}

std::optional<BoardCache> GameBoard::TakeSavedBoard() {
  std::optional<BoardCache> cache = LevelCacheMgr::S().GetLeveCache(Mode());
  if (!cache || !Unfinished(*cache) || (Mode() == GameMode::Normal && cache->level != LevelMgr::S()->Level()))
    return std::nullopt;
  // Without the level's own map (its file failed to load) the save is all there is.
  const std::string fault = SavedBoardFault(*cache, _configs.empty() ? nullptr : &_configs);
  if (fault.empty()) return cache;
  // Resumed, it could never be cleared; the level starts again instead.
  Kivra::Log::Warning(Kivra::Format(
      "saved board \"{0}\" of level {1} not resumed: {2}",
      Mode() == GameMode::Daily ? Constants::KEY_USER_DAILY_PLAYED_CACHE : Constants::KEY_BOARD_PLAYED_CACHE,
      cache->level, fault));
  // Removed so that the same faulty record is not offered again the next time.
  LevelCacheMgr::S().CleanLevelCache(Mode());
  // The level was read for a resume, without its special tiles; a fresh board has them.
  if (_configsForResume) {
    InitLevelInfo();
    InitData();
  }
  return std::nullopt;
}

// Rebuilds the board layer by layer, then the tray in its saved order, and only then sets touch
// states. The cache comes by value, so changes to its card types stay in this copy.
Kivra::Task<> GameBoard::RecoverGame(BoardCache cache, Kivra::CancelToken token) {
  auto* cake = CakeChallenge_Handle::S();
  const bool cakes =
      Mode() == GameMode::Normal && cake && CakeChallenge_Handle::OpenCkaeTest() && cake->CheckStartCakeState();
  // Only the normal run's record keeps the cake event's books.
  if (cakes) cake->LeveCacheHandle(cache);
  if (!cakes)
    for (auto& [layer, cards] : cache.cards)
      for (CardCache& c : cards)
        if (KindOf(c.cardtype) == CardType::Cake) c.cardtype = std::make_shared<CardType>(0, 0);

  // Collects the icons of all saved tiles, matched ones included, and hands them over before the
  // first card is created.
  std::vector<int32_t> ids;
  for (const auto& [layer, cards] : cache.cards)
    for (const CardCache& c : cards) ids.push_back(c.id);
  GameCard::SetBoardIds(ids);

  for (auto& [layer, cards] : cache.cards) {
    Kivra::Node* node = CreateLayerTransform(layer);
    for (CardCache& e : cards) {
      const float offsetY = GetOffsetY(e.layer, e.row, e.col);
      if (e.matched) {
        // A matched tile is either waiting in the tray or already cleared. If matchCards lists it,
        // it is built under the tray's node; if not, it is skipped and never created.
        const bool inTray = std::any_of(cache.matchCards.begin(), cache.matchCards.end(), [&](const CardCache& m) {
          return m.id == e.id && m.row == e.row && m.col == e.col && m.layer == e.layer;
        });
        if (!inTray) continue;
        GameCard* card =
            CreateCard(match ? match.Get() : node, e.id, e.row, e.col, e.layer, offsetY, e.cardtype, false);
        if (!card) continue;
        // Hidden at zero scale until the tray loop below gives it its slot size.
        card->node()->SetLocalScale(Kivra::Vec3(0, 0, 1));
        // Tray tiles are listed in _cards as well, because the tray loop looks them up there by
        // layer, row and column.
        AddToLayers(card, layer);
        _topLayer = std::max(_topLayer, layer);
      } else {
        GameCard* card = CreateCard(node, e.id, e.row, e.col, e.layer, offsetY, e.cardtype, false);
        if (!card) continue;
        AddToLayers(card, layer);
        _topLayer = std::max(_topLayer, layer);
        card->PlayLevelEnterAnim(_size.scale, _delayTime);
      }
    }
    PlayCardSound(_delayTime);
    // Each layer enters one step later than the one before: the third starts two enterDelayTime
    // after the first.
    _delayTime += enterDelayTime;
    co_await Kivra::NextFrame();
  }

  for (const CardCache& m : cache.matchCards) {
    auto layer = _cards.find(m.layer);
    if (layer == _cards.end()) continue;
    for (CardRef& c : layer->second) {
      // Row and column are enough within a layer, since a record with two tiles in one cell was
      // refused earlier.
      if (!c || c->Row() != m.row || c->Col() != m.col) continue;
      if (std::find(_matchCards.begin(), _matchCards.end(), c) != _matchCards.end()) break;
      c->UpdateMatched();
      c->node()->SetLocalScale(Kivra::Vec3(CardScaleViwe, CardScaleViwe, 1));
      c->UpdateContentScale(1);
      _matchCards.push_back(c);
      break;
    }
  }
  // Slots are filled before touch states are worked out.
  co_await RecoverMatchCardPos(token);
  InitCardTouchState();
  UpdateCardTouchState(false);
  if (VictoryBasketMgr::S() && VictoryBasketMgr::S()->LevelISAddMatchedNumber()) CheckMatchaed(false);
}

Kivra::Task<> GameBoard::RecoverMatchCardPos(Kivra::CancelToken token) {
  // Slots follow the grouped order, not the order of tapping held in _matchCards.
  const CardList order = GroupedTray();
  const bool eight = EightSlotLayout();
  if (eight) co_await Kivra::NextFrame();
  (void)token;
  for (size_t i = 0; i < order.size(); ++i) {
    // An empty entry still uses up its index, so the tiles after it keep their slots.
    if (!order[i]) continue;
    Kivra::Node* tile = order[i]->node();
    const float x = eight ? Cards_GetMatchedIndexPos(int(i)) : Rules::SlotX(int(i));
    tile->SetLocalPosition(Kivra::Vec3(x, _holderOffsetY, 0));
    tile->SetLocalScale(Kivra::Vec3(CardScaleViwe, CardScaleViwe, 1));
    order[i]->UpdateContentScale(eight ? CardScale : 1.0f);
  }
}

}  // namespace MainGame
