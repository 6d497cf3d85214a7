// The props on the board (undo, shuffle, solve) and the revive.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/Components/Game/Effects/SolveAnim.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.h"
#include "ZorvFramework/Scripts/Tools/SubtractiveRandom.h"

namespace MainGame {

// Moves a point away from the board's centre along the line joining the two. With the centre at
// (0,0), a cell at (30,40) and distance 200, the length is 50 and the direction (0.6,0.8), which
// gives (150,200).
Kivra::Vec3 GameBoard::PushedFromCentre(Kivra::Vec3 cell, float distance) const {
  const Kivra::Vec3 centre(_size.center_x, _size.center_y, 0);
  const Kivra::Vec3 d = cell - centre;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A cell on the centre has no direction, and dividing by its length would give no usable
  // position, so it stays put.
  if (length <= 1e-5f) return cell;
  return cell + d / length * distance;
}

// Walks the tray from its newest end and passes over tiles already grouped into a triple. The
// result is an empty ref when the tray holds nothing else, so callers test it.
CardRef GameBoard::GetLastCard() const {
  for (auto it = _matchCards.rbegin(); it != _matchCards.rend(); ++it)
    if (*it && !(*it)->Grouped()) return *it;
  return {};
}

// ---- undo ----

void GameBoard::Undo() {
  if (!_built) return;
  LevelCacheMgr::S().UseUndo();
  DoUndo(_game.Token());
}

// Shares _animPlaying with DoSolveNew, so an undo and a solve cannot run over each other:
// whichever comes second returns at once.
Kivra::Task<> GameBoard::DoUndo(Kivra::CancelToken token) {
  if (_matchCards.empty() || _animPlaying) co_return;
  // Only tiles that are leaving: nothing to bring back.
  CardRef tile = GetLastCard();
  if (!tile) co_return;
  _animPlaying = true;
  SetState(GameState::Pause);
  AudioControllerMgr::PlayTestAudio("undo_use", 0);
  // Waits for the whole flight, so the flag and the paused state are released only once the tile
  // is back under its layer.
  co_await BackCard(tile, token);
  _animPlaying = false;
  SetState(GameState::Gaming);
}

// Takes one tile from the tray to its cell. Lists, count and save change before the wait and the
// node is reparented after it, which lets DoReview run several of these at once.
Kivra::Task<> GameBoard::BackCard(CardRef card, Kivra::CancelToken token) {
  if (!card) co_return;
  // The layer and the tray entry are both looked up before anything changes, so an early return
  // leaves tray, count and save as they were.
  auto layerNode = _layers.find(card->Layer());
  Kivra::Node* layer = layerNode != _layers.end() ? layerNode->second.Get() : nullptr;
  if (!layer) co_return;
  const Kivra::Vec3 local = _size.GetTilePosition(card->Row(), card->Col(), card->OffsetY());
  // The tile stays under its present parent while it flies, so the target is worked out through
  // the layer's transform instead of being given as a local position.
  const Kivra::Vec3 world = layer->TransformPoint(local);
  const auto at = std::find(_matchCards.begin(), _matchCards.end(), card);
  if (at == _matchCards.end()) co_return;
  _matchCards.erase(at);
  // _matchCount is kept by hand beside _matchCards; each erase needs its own decrement.
  --_matchCount;
  card->Undo();
  // Ends a move still running on the node, which would otherwise compete with the flight back for
  // its position.
  Kivra::Tween::KillTarget(card->node());
  card->PlayBackAnim();
  card->UpdateContentScale(_size.scale, 0.3f);
  ZorvFramework::TweenHelper::DoMoveTo(card->node(), world, 0.3f).SetToken(token);
  UpdateMatchedPos();
  if (_panel) _panel->UpdateProps();
  // Saved before the wait, so a level interrupted during the flight resumes with the tile on the
  // board.
  CacheBackCard(card.Get());
  StartBreathing();
  // Outlasts the 0.3 s move by 0.23 s. The card may go away meanwhile, so its ref is tested again
  // afterwards.
  co_await Wait(0.53f, token);
  if (!card || !layer) co_return;
  card->StopAnim();
  card->node()->SetParent(layer, false);
  // Scale and position are written outright, so the tile ends exactly on its cell wherever the
  // tween left it.
  card->node()->SetLocalScale(Kivra::Vec3(1));
  card->node()->SetLocalPosition(local);
  UpdateCardTouchState(true);
  UpdateLayersIndex();
}

// ---- shuffle ----

bool GameBoard::CanShuffle() const { return CheckHasTile() && State() == GameState::Gaming; }

void GameBoard::Shuffle() {
  // An empty board is about to be won: a shuffle's pause must not swallow it.
  if (!_built || !CheckHasTile()) return;
  LevelCacheMgr::S().UseShuffle();
  DoShuffleNew(_game.Token());
}

// Tiles fly out for 0.25 s and back in for 0.5 s while their data is exchanged underneath. Play
// stays paused for about 0.8 s in all.
Kivra::Task<> GameBoard::DoShuffleNew(Kivra::CancelToken token) {
  SetState(GameState::Pause);
  for (CardRef& c : BoardTiles()) {
    c->StopAnim();
    c->PlayReplaceAnim();
    const Kivra::Vec3 cell = _size.GetTilePosition(c->Row(), c->Col(), c->OffsetY());
    Kivra::Tween::KillTarget(c->node());
    Kivra::Tween::LocalMove(c->node(), PushedFromCentre(cell, 200), 0.25f).SetEase(Kivra::Ease::Linear).SetToken(token);
  }
  // Must run before the second loop, which reads each tile's row and column afresh to find where
  // it flies back to.
  ShuffleCards();
  AudioControllerMgr::PlayTestAudio("shuffle_use", 0);
  co_await Wait(0.25f, token);
  for (CardRef& c : BoardTiles()) {
    c->StopAnim();
    c->PlayReplaceAnim();
    Kivra::Tween::KillTarget(c->node());
    Kivra::Tween::LocalMove(c->node(), _size.GetTilePosition(c->Row(), c->Col(), c->OffsetY()), 0.5f)
        .SetEase(Kivra::Ease::Linear)
        .SetToken(token);
  }
  co_await Wait(0.1f, token);
  UpdateLayersIndex();
  // Saved entries are matched by icon and cell, so after an exchange the old ones no longer fit
  // their tiles and the record is built anew.
  InitBoardCache();
  // Together with the 0.1 s above this covers the 0.5 s flight in, so touch states are set once
  // the tiles have landed.
  co_await Wait(0.4f, token);
  InitCardTouchState();
  UpdateCardTouchState(false);
  co_await Wait(0.05f, token);
  // A win that came meanwhile stays a win.
  if (State() == GameState::Pause) SetState(GameState::Gaming);
}

// Exchanges tiles pairwise and then rebuilds _cards to suit. The generator starts from the level's
// seed, so the same tiles in the same order get the same draws.
void GameBoard::ShuffleCards() {
  CardList list = BoardTiles();
  const int32_t n = int32_t(list.size());
  SubtractiveRandom random(LevelMgr::S()->GetSeed());
  // Walks down from the last tile, drawing a partner from index 0 up to i itself. Three tiles take
  // two steps, i = 2 and i = 1; with none or one the loop does not run.
  for (int32_t i = n - 1; i >= 1; --i) {
    const int32_t j = random.Next(i + 1);
    list[size_t(i)]->ReplaceWithCard(list[size_t(j)].Get());
    std::swap(list[size_t(i)], list[size_t(j)]);
  }
  Kivra::OrderedMap<int32_t, CardList> next;
  for (auto& [layer, cards] : _cards) {
    CardList& kept = next[layer];
    // Matched tiles stay listed under their layer: InitBoardCache builds the saved tray from
    // entries made out of _cards, and would lose them otherwise.
    for (CardRef& c : cards)
      if (c && c->Matched()) kept.push_back(c);
  }
  for (CardRef& c : list) {
    next[c->Layer()].push_back(c);
    // The tile goes under the node of the layer it now belongs to, because its flight in is a
    // local move within that layer.
    auto node = _layers.find(c->Layer());
    if (node != _layers.end() && node->second) c->node()->SetParent(node->second.Get(), true);
  }
  for (auto& [layer, cards] : next)
    std::stable_sort(cards.begin(), cards.end(), [](const CardRef& a, const CardRef& b) {
      // Orders by row, then column: (1,2) comes before (2,0).
      return a->Row() != b->Row() ? a->Row() < b->Row() : a->Col() < b->Col();
    });
  _cards = std::move(next);
}

// ---- solve ----

void GameBoard::SolveGame() {
  // The hint's free solve may come at any moment: only a game in play.
  if (!_built || State() != GameState::Gaming) return;
  LevelCacheMgr::S().UseSolve();
  DoSolveNew(_game.Token());
}

// Completes one triple out of tray and board tiles. Data and save are settled first; the animation
// then decides when the tray closes up and when the win is tested.
Kivra::Task<> GameBoard::DoSolveNew(Kivra::CancelToken token) {
  if (_animPlaying) co_return;
  _animPlaying = true;
  CardList picked = GetNextMatchCards();
  if (picked.empty()) {
    _animPlaying = false;
    co_return;
  }
  for (CardRef& c : picked) {
    c->UpdateMatched();
    c->Cake_Click_Check();
    // Adding to the saved tray and removing again leaves the tile marked matched but in no tray,
    // which RecoverGame reads as cleared.
    CacheAddMatchedCardCache(c.Get());
    CacheMatchedCard(c.Get());
  }
  const int32_t id = picked[0]->Id();
  // Gathered into a list of their own first, so that erasing from _matchCards below does not
  // disturb the search.
  CardList fromTray;
  for (CardRef& c : GroupedTray())
    if (c && !c->Grouped() && c->Id() == id) fromTray.push_back(c);
  for (CardRef& c : fromTray) {
    CacheMatchedCard(c.Get());
    // Erasing needs a found position, so this relies on GroupedTray listing only tiles held in
    // _matchCards.
    _matchCards.erase(std::find(_matchCards.begin(), _matchCards.end(), c));
    --_matchCount;
  }
  if (picked[0]->IsKeyTile() && _panel) _panel->RecordKeyTiles(3);
  StartBreathing();
  if (solveAnim) {
    Kivra::CancelSource cts = _panel ? _panel->GetCancellationTokenSource() : Kivra::CancelSource();
    solveAnim->PlayAnim(fromTray, picked, _size.scale, _panel ? _panel->GetSolvePosition() : Kivra::Vec3(0),
                        cts.Token());
  }
  if (picked[0]->IsKeyTile() && _panel && solveAnim) _panel->HandleMergeKeyTile(solveAnim->node()->position(), 3, true);
  AudioControllerMgr::PlayTestAudio("match_use", 0.25f);
  if (solveAnim) {
    // The lambda holds its own ref, and an animation that goes away also ends the wait, so the
    // solve cannot hang on it.
    Kivra::Ref<SolveAnim> anim = solveAnim;
    co_await Kivra::Until([anim] { return !anim || anim->NeedUpdateState; });
  }
  UpdateCardTouchState(false);
  UpdateMatchedPos();
  if (_panel) _panel->UpdateProps();
  if (solveAnim) {
    Kivra::Ref<SolveAnim> anim = solveAnim;
    co_await Kivra::Until([anim] { return !anim || anim->AnimFinished; });
  } else {
    // Without an animation the tiles simply shrink for 0.25 s, and the 0.3 s wait lets that
    // finish.
    for (CardRef& c : picked) c->UpdateContentScale(0, 0.25f);
    for (CardRef& c : fromTray) c->UpdateContentScale(0, 0.25f);
    co_await Wait(0.3f, token);
  }
  AudioControllerMgr::S()->AddCount();
  _animPlaying = false;
  if (!CheckHasTile()) co_await ShowGameFinished(0.5f);
}

// _cards keeps tapped tiles too, so matched ones are filtered out here. A layer that does not
// exist gives an empty list.
CardList GameBoard::GetCardWithLayerAndId(int32_t id, int32_t layer) const {
  CardList out;
  auto cards = _cards.find(layer);
  if (cards == _cards.end()) return out;
  for (const CardRef& c : cards->second)
    if (c && !c->Matched() && c->Id() == id) out.push_back(c);
  return out;
}

// Draws at random and throws repeats away until enough distinct tiles are found. The entries of
// tiles must differ from one another, or the loop could run forever.
CardList GameBoard::GetRandomCards(const CardList& tiles, int32_t count) {
  CardList out;
  // Asking for more tiles than there are would never end, so the count is capped; an empty list
  // skips the draw altogether.
  count = std::min(count, int32_t(tiles.size()));
  while (int32_t(out.size()) < count) {
    const CardRef& pick = tiles[size_t(Kivra::Random::Current().Range(0, int32_t(tiles.size())))];
    if (std::find(out.begin(), out.end(), pick) == out.end()) out.push_back(pick);
  }
  return out;
}

// Picks from the highest layer that still has an unmatched tile. Each tile adds its icon once, so
// icons 4, 4, 7 make 4 twice as likely as 7. Zero means no tile is left.
int32_t GameBoard::GetRandomId() const {
  for (int32_t layer = _topLayer; layer >= 0; --layer) {
    std::vector<int32_t> ids;
    auto cards = _cards.find(layer);
    if (cards == _cards.end()) continue;
    for (const CardRef& c : cards->second)
      if (c && !c->Matched()) ids.push_back(c->Id());
    if (!ids.empty()) return ids[size_t(Kivra::Random::Current().Range(0, int32_t(ids.size())))];
  }
  return 0;
}

CardList GameBoard::GetNextMatchCards() const {
  Kivra::OrderedMap<int32_t, int32_t> counts;
  for (const CardRef& c : GroupedTray())
    if (c && !c->Grouped()) ++counts[c->Id()];
  int32_t id = 0;
  int32_t have = 0;
  // The icon with the most tiles in the tray wins, and a tie stays with the one met first. A tray
  // of 5, 8, 5 gives icon 5 with have = 2, so one more is needed.
  for (auto& [icon, n] : counts)
    if (n > have) id = icon, have = n;
  if (have == 0) id = GetRandomId();
  CardList out;
  if (id == 0) return out;
  int32_t need = 3 - have;
  for (int32_t layer = _topLayer; layer >= 0 && need > 0; --layer) {
    CardList those = GetCardWithLayerAndId(id, layer);
    if (int32_t(those.size()) > need) {
      // need is not lowered on this path, which is why the final test also looks at the size of
      // out. With have = 1, one tile from layer 3 and one of three from layer 2 make two, and both
      // are kept.
      CardList some = GetRandomCards(those, need);
      out.insert(out.end(), some.begin(), some.end());
      break;
    }
    out.insert(out.end(), those.begin(), those.end());
    need -= int32_t(those.size());
  }
  // Fewer tiles of the icon than a triple needs: the search ends at layer 0
  // and nothing is taken, so the counts stay multiples of three.
  if (need > 0 && int32_t(out.size()) < 3 - have) out.clear();
  return out;
}

// ---- revive ----

void GameBoard::ReviewGame() {
  // Only a lost board comes back, and only once per loss.
  if (!_built || !_lost || _reviving || _won) return;
  // Set before the task first waits, so a second call is refused until DoShuffle clears the flag.
  _reviving = true;
  ReviewGameTask(_game.Token());
}

Kivra::Task<> GameBoard::ReviewGameTask(Kivra::CancelToken token) {
  co_await Kivra::NextFrame();
  // Started without being awaited: the tiles go on flying back while this task runs its own 0.5 s.
  DoReview(token);
  co_await Wait(0.5f, token);
  // Gaming comes with the end of the re-deal, not while tiles are going back.
  AudioControllerMgr::S()->CheckSetReviewTime();
}

Kivra::Task<> GameBoard::DoReview(Kivra::CancelToken token) {
  SetState(GameState::Pause);
  std::vector<Kivra::Task<>> back;
  for (int i = 0; i < 5; ++i) {
    // Tiles already leaving in a triple stay where they are.
    CardRef tile = GetLastCard();
    if (!tile) break;
    // BackCard drops the tile from the tray before its first wait, so the next GetLastCard finds a
    // different one. Five starts 0.15 s apart overlap, the last landing about 1.13 s after the
    // first began.
    back.push_back(BackCard(tile, token));
    if (i < 4) co_await Wait(0.15f, token);
  }
  // Every tile lands in its cell before the faces are dealt again.
  for (auto& task : back) co_await task;
  co_await Wait(0.1f, token);
  co_await DoShuffle(token);
}

// Unlike DoShuffleNew, tiles keep their cells and only icons change hands. The same icons are
// dealt out again, so the count of each stays as it was.
Kivra::Task<> GameBoard::DoShuffle(Kivra::CancelToken token) {
  SetState(GameState::Pause);
  CardList tiles;
  std::vector<int32_t> ids;
  for (CardRef& c : BoardTiles()) {
    const int32_t kind = KindOf(c->cardType());
    // Cake and key tiles are left out of both lists and so keep their icons.
    if (kind == CardType::Cake || kind == CardType::Key) continue;
    tiles.push_back(c);
    ids.push_back(c->Id());
  }
  PlayShuffleAnim();
  co_await Wait(0.1f, token);
  CustomExtensions::Shuffle(ids, LevelMgr::S()->GetSeed());
  // tiles and ids were filled side by side, and only ids was shuffled, so index k pairs a tile
  // with its new icon.
  for (size_t k = 0; k < tiles.size(); ++k)
    if (tiles[k]) tiles[k]->Replace(ids[k]);
  UpdateCardTouchState(true);
  UpdateLayersIndex();
  InitBoardCache();
  // With the 0.1 s before the deal this makes 0.55 s, just past the 0.5 s animation, so play
  // resumes with the tiles at rest.
  co_await Wait(0.45f, token);
  // Cleared together with _reviving, so ReviewGame answers again only after another loss.
  _lost = false;
  _reviving = false;
  SetState(GameState::Gaming);
}

// Pushes each tile 100 units outward and brings it back to the same cell, 0.25 s each way.
// DoShuffle changes the faces during the way out.
void GameBoard::PlayShuffleAnim() {
  for (CardRef& c : BoardTiles()) {
    c->StopAnim();
    c->PlayReplaceAnim();
    const Kivra::Vec3 cell = _size.GetTilePosition(c->Row(), c->Col(), c->OffsetY());
    Kivra::Tween::KillTarget(c->node());
    auto seq = Kivra::Sequence::Create();
    seq.Append(Kivra::Tween::LocalMove(c->node(), PushedFromCentre(cell, 100), 0.25f).SetEase(Kivra::Ease::Linear));
    seq.Append(Kivra::Tween::LocalMove(c->node(), cell, 0.25f).SetEase(Kivra::Ease::Linear));
    seq.SetToken(_game.Token());
  }
}

}  // namespace MainGame
