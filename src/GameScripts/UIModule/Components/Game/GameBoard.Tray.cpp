// The core move: a tapped tile flies into the tray, three alike leave with a
// burst, a full tray loses and an empty board wins.
#include <algorithm>

#include "Engine/Animation/Clip/ClipPlayer.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/VibrateHelper.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Rules/Tray.h"
#include "GameScripts/UIModule/Components/Game/Effects/GameBoardBreathe.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/GameCardUtilities.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

namespace {

// Merge bursts come from a pool of their template's: instantiating one (its
// nodes, pictures and clip read from the template) cost a triple's frame more
// than the rest of it. Fast taps keep up to about 40 on show (three a triple,
// each for 2 s).
std::string BurstPoolName(const Kivra::Template& effect) {
  // Slashes become dots, so a template named "a/b" gets the pool "MergeBurst:a.b". Each template
  // name has its own pool, and a change of effect never hands out the wrong burst.
  std::string name = "MergeBurst:" + effect.name();
  std::replace(name.begin(), name.end(), '/', '.');
  return name;
}

// As a fresh instance of the template: the last child of `parent`, its clip
// from the start.
Kivra::Node* TakeBurst(Kivra::Template* effect, Kivra::Node* parent) {
  auto* pools = ZorvFramework::GameObjectPoolMgr::S();
  // Without a pool manager the burst is a plain instance; GiveBack destroys it in that case.
  if (!pools) return effect->Instantiate(parent).Get();
  const std::string name = BurstPoolName(*effect);
  // Made at the first burst of this template, with room for 48 copies and none prepared ahead.
  if (!pools->HasPool(name)) GameBoard::AddPoolOfCopies(name, Kivra::Own<Kivra::Object>(effect), 48, 0);
  Kivra::Node* burst = pools->Allocate(name);
  if (!burst) return nullptr;
  if (auto* clip = burst->GetComponent<Kivra::ClipPlayer>()) clip->Stop();
  burst->SetParent(parent, false);
  // The templates' roots keep no rotation or scale of their own.
  burst->SetLocalRotation(Kivra::Quat(Kivra::Vec3(0)));
  burst->SetLocalScale(Kivra::Vec3(1));
  return burst;
}

// Gives a burst back when its sequence ends, also when the game is cancelled.
struct BurstOnExit {
  // Empty until a burst is taken, so a sequence that got none gives nothing back.
  Kivra::Ref<Kivra::Node> node;
  // Works once for a burst: the reference is reset at the end, so the destructor after an explicit
  // call finds nothing to return.
  void GiveBack() {
    if (!node) return;
    if (auto* pools = ZorvFramework::GameObjectPoolMgr::S())
      pools->Recycle(node.Get());
    else
      node->Destroy();
    node.Reset();
  }
  // The struct is a local of the merge coroutines, so it goes when their frame does, however they
  // end.
  ~BurstOnExit() { GiveBack(); }
};

}  // namespace

// The gate for every tap: the game must be running and built, the tray must have room and the tile
// must not be in it yet. Only a tap that passes counts as a step.
void GameBoard::OnTapMatchCardClick(GameCard* card) {
  if (State() != GameState::Gaming || _matchCount >= MatchedMaxCount) return;
  if (!card || card->Matched() || !_built) return;
  card->Cake_Click_Event();
  HandlerAddToMatch(card, _game.Token());
  if (_panel) _panel->UpdateProps();
  AudioControllerMgr::PlayReplaceTestAudio("click_card");
  VibrateHelper::Vibrate();
  ++_step;
  LevelCacheMgr::S().UpdateStep();
  if (_step == 1 && _panel) _panel->CheckGuide();
}

// Puts the tile in the tray, takes out any triple, then decides between loss, win and play going
// on. The count rises by one and drops by three as soon as a triple forms, before the tray is
// tested for being full. With 7 slots and 6 taken, a seventh tile that completes a triple leaves 4
// and does not lose.
Kivra::Task<> GameBoard::HandlerAddToMatch(CardRef card, Kivra::CancelToken token) {
  _matchCards.push_back(card);
  ++_matchCount;
  // Marked before the covering is refreshed and before CheckHasTile, since both pass over matched
  // tiles.
  card->UpdateMatched();
  // From here the tile's local position is measured in the tray, which the slot moves rely on.
  if (match) card->node()->SetParent(match.Get(), true);
  UpdateCardTouchState(false);
  if (EightSlotLayout())
    Cards_PlayTouchCardAnim(card.Get());
  else
    PlayTouchCardAnim(card.Get());
  // Saved before triples are looked for: ForgetMatchedCard takes a leaving tile out of the saved
  // tray, so this one has to be in it by then.
  CacheAddMatchedCardCache(card.Get());
  if (_panel) _panel->UpdateTouchGuide();

  // False when this tap took the last tile off the board; it picks the closing animation and,
  // further down, the win.
  const bool hasTile = CheckHasTile();
  for (auto& [id, group] : GroupAllCards()) {
    if (group.size() < 3) continue;
    CardList triple(group.begin(), group.begin() + 3);
    // The slots are free at once, while the tiles stay in _matchCards until their animation ends.
    // Hence _matchCount is the size of _matchCards less the leaving tiles.
    _matchCount -= 3;
    // Leaving from now on, whatever its animation does later.
    for (CardRef& t : triple) t->UpdateGrouped();
    if (triple[0]->IsKeyTile() && _panel) _panel->RecordKeyTiles(3);
    if (hasTile)
      PlayMatchedCardsAnim(triple, token);
    else
      PlayLastMatchedCardsAnim(triple, token);
    // Passes the free slots: 7 slots with 4 tiles left gives 3.
    LevelCacheMgr::S().UpdateMerged(MatchedMaxCount - _matchCount);
    if (_panel) _panel->HandleEncourageWord();
  }

  if (ABTestMgr::S().GetABTestGroupBool("TEST_SpaceRv")) {
    CardsGuidTips();
  } else if (_matchCount > 4) {
    if (CPlayerPrefs::GetBool(Constants::KEY_SHOWED_FULL_GUIDE, false, true)) StartBreathing();
    if (_panel) _panel->ShowFullGuide(holder.Get());
  } else {
    // With four tiles or fewer this call turns the pulse off.
    StartBreathing();
  }

  if (_matchCount >= MatchedMaxCount) {
    // The loss is recorded and the state set before the half second's wait, so no further tap gets
    // in during it.
    CacheGameFinished();
    _lost = true;
    SetState(GameState::Finished);
    co_await Wait(0.5f, token);
    if (ABTestMgr::S().GetABTestGroup("TEST_Oldfriendly1") != 1)
      ZorvFramework::EnumEventSystem::S().Send(GameEvent::ResurrectionHandle, {std::any(0)});
    Kivra::Ref<GamePanel> panel = _panel;
    // The callback may come much later, so it holds the panel and the token rather than the board,
    // and does nothing once the game is cancelled or the panel gone.
    AdsHelper::S().Int_Bef_Revive([panel, token] {
      if (!token.IsCancelled() && panel) panel->GameFinished(GameResult::Revive);
    });
    AudioControllerMgr::S()->CheckReviewTime();
    co_return;
  }
  Card_Btn_Refresh();
  // An empty board wins; the 1.5 s let the last triple play out before the result is shown.
  if (!hasTile) co_await ShowGameFinished(1.5f);
}

// Tiles already leaving are passed over, so a triple is never counted twice. If three of an icon
// are on their way out and a fourth is tapped, its group holds one tile.
Kivra::OrderedMap<int32_t, CardList> GameBoard::GroupAllCards() const {
  return Rules::TripleGroups(
      _matchCards, [](const CardRef& c) { return c ? c->Id() : -1; },
      [](const CardRef& c) { return !c || c->Grouped(); });
}

// Older tweens of the tile are stopped first, or two quick taps would leave two moves pulling it
// to different slots. The node and the face inside it are scaled apart.
void GameBoard::TweenTrayTile(GameCard* card, float x, float scale, float faceScale) {
  Kivra::Node* tile = card->node();
  Kivra::Tween::KillTarget(tile);
  Kivra::Tween::LocalMove(tile, Kivra::Vec3(x, _holderOffsetY, 0), 0.3f).SetToken(_game.Token());
  ZorvFramework::TweenHelper::DoScale(tile, scale, 0.3f).SetToken(_game.Token());
  card->UpdateContentScale(faceScale, 0.3f);
}

// The tile must already be in _matchCards, as its slot is its index in the grouped order, not the
// end of the tray. Only tiles after it are moved: with A and B in the tray and another A tapped,
// the order is A, A, B and B slides to index 2.
void GameBoard::PlayTouchCardAnim(GameCard* card) {
  const CardList order = GroupedTray();
  const auto at = std::find(order.begin(), order.end(), CardRef(card));
  const int a = int(at - order.begin());
  PlayCardFlyAnim(card, {Rules::SlotX(a), _holderOffsetY});
  card->PlayFlyAnim();
  card->UpdateContentScale(1, 0.3f);
  for (size_t i = size_t(a) + 1; i < order.size(); ++i)
    if (order[i]) TweenTrayTile(order[i].Get(), Rules::SlotX(int(i)), CardScaleViwe, 1);
}

void GameBoard::PlayCardFlyAnim(GameCard* card, Kivra::Vec2 end) {
  Kivra::Tween::KillTarget(card->node());
  const int group = ABTestMgr::S().GetABTestGroup("TEST_FlyEffect");
  if (group == 1 || group == 2)
    GameCardUtilities::PlayFlyAnim(card, end, cardFlyTime);
  else
    GameCardUtilities::SingleAnim(card, end, cardFlyTime, 0.3f, true, 0.8f);
}

// Lays the whole tray out again by grouped order, closing the gap a triple left. Leaving tiles
// still in _matchCards hold their slots, so this runs after they are erased.
void GameBoard::UpdateMatchedPos() {
  const CardList order = GroupedTray();
  const bool eight = EightSlotLayout();
  for (size_t i = 0; i < order.size(); ++i) {
    if (!order[i]) continue;
    const float x = eight ? Cards_GetMatchedIndexPos(int(i)) : Rules::SlotX(int(i));
    TweenTrayTile(order[i].Get(), x, CardScaleViwe, eight ? CardScale : 1.0f);
  }
}

// The list is picked at the first call and kept while MatchedList is not empty. An index outside
// it, or a marker that is not set, gives 0.
float GameBoard::Cards_GetMatchedIndexPos(int index) {
  if (MatchedList.empty()) MatchedList = UserData::S()->Card_Is_Six() ? MatchedList7 : MatchedList8;
  if (index < 0 || size_t(index) >= MatchedList.size() || !MatchedList[size_t(index)]) return 0;
  return MatchedList[size_t(index)]->anchoredPosition().x;
}

// Plays an ordinary triple while tiles remain on the board. The tiles start one after another, and
// each burst comes mergeOffset from its tile's delay: with -0.2, delays of 0.5, 0.55 and 0.6 give
// bursts at 0.3, 0.35 and 0.4 s.
Kivra::Task<> GameBoard::PlayMatchedCardsAnim(CardList group, Kivra::CancelToken token) {
  const int wood = ABTestMgr::S().GetABTestGroup("TEST_Wood_826");
  bool forgot = false;
  if (wood == 5 || wood == 6) {
    const float delays[] = {0.8f, 0.65f, 0.5f};
    // Runs from the last tile to the first, which is also the order they start in: 0.5 s for the
    // third, 0.65 for the second, 0.8 for the first.
    for (int i = 2; i >= 0; --i) {
      GameCard* tile = group[size_t(i)].Get();
      const float d = delays[i];
      tile->PlayMatchedAnim(d);
      if (tile->canvas)
        Kivra::Tween::Fade(tile->canvas.Get(), 0, 0.1f).SetDelay(d + mergeOffset + 0.2f).SetToken(token);
      PlayMergeAnim(d + mergeOffset, group[size_t(i)], token);
      // The call stands left of the "or", so it runs for every tile even when one was already
      // forgotten.
      forgot = ForgetMatchedCard(tile) || forgot;
    }
  } else {
    const float delays[] = {0.5f, 0.55f, 0.6f};
    for (int i = 0; i < 3; ++i) {
      GameCard* tile = group[size_t(i)].Get();
      tile->PlayMatchedAnim(delays[i]);
      PlayMergeAnim(delays[i] + mergeOffset, group[size_t(i)], token);
      forgot = ForgetMatchedCard(tile) || forgot;
    }
  }
  // The triple leaves the saved tray in one write.
  if (forgot) StoreCache();
  co_await Wait(0.4f, token);
  AudioControllerMgr::S()->PlayTestSyllabicAudio(true);
  co_await Wait(0.3f, token);
  // Compares the tiles themselves, not their icons, so one of the same icon tapped meanwhile stays
  // in the tray.
  std::erase_if(_matchCards, [&](const CardRef& c) { return std::find(group.begin(), group.end(), c) != group.end(); });
  co_await Kivra::NextFrame();
  // Skipped once the board is empty: PlayLastMatchedCardsAnim moves the last triple itself, and a
  // new layout would kill those tweens.
  if (CheckHasTile()) UpdateMatchedPos();
}

Kivra::Template* GameBoard::GetMergeEffect() {
  auto& ab = ABTestMgr::S();
  Kivra::Template* chosen = nullptr;
  switch (ab.GetABTestGroup("TEST_Wood_826")) {
    case 3:
      chosen = Merge_Wood.Get();
      break;
    case 4:
      chosen = Merge_TEST_Wood_826_3D.Get();
      break;
    case 5:
      chosen = Merge_TEST_Wood_826_New3.Get();
      break;
    case 6:
      chosen = Merge_TEST_Wood_826_3D_New3.Get();
      break;
    default:
      chosen = ab.GetABTestGroupBool("TEST_Tilebg") ? Merge_Cold.Get() : Merge_A.Get();
  }
  // A chosen template that is not set falls back to Merge_A. The result can still be null, which
  // both callers test.
  if (!chosen) chosen = Merge_A.Get();
  _merge = chosen;
  return chosen;
}

// The burst is placed where the tile stands after the delay, not where it stood at the call. A
// tile that is gone by then gets no burst.
Kivra::Task<> GameBoard::PlayMergeAnim(float delay, CardRef card, Kivra::CancelToken token) {
  co_await Wait(delay, token);
  if (!card) co_return;
  if (card->IsKeyTile() && _panel) _panel->HandleMergeKeyTile(card->node()->position(), 1, false);
  Kivra::Node* parent = SynthesisSum ? SynthesisSum.Get() : match.Get();
  BurstOnExit burst;
  if (Kivra::Template* effect = GetMergeEffect(); effect && parent) {
    if (Kivra::Node* instance = TakeBurst(effect, parent)) {
      const Kivra::Vec3 world = card->node()->position();
      // Takes x and y from the tile and depth from the parent, so the burst lies in its parent's
      // plane.
      instance->SetPosition(Kivra::Vec3(world.x, world.y, parent->position().z));
      burst.node = instance;
    }
  }
  co_await Wait(2, token);
  // Returned before the tile's own merge handling, not at the end of the coroutine.
  burst.GiveBack();
  if (card) CheckCardMerge_Handle(card.Get());
}

// For the last triple, whose tiles are still moving: the place is a fixed point in the tray's
// space, so no tile is needed. The key handler wants a world position, hence the TransformPoint.
Kivra::Task<> GameBoard::PlayMergeAnimAt(float delay, Kivra::Vec3 pos, bool keyTile, Kivra::CancelToken token) {
  co_await Wait(delay, token);
  if (!match) co_return;
  if (keyTile && _panel) _panel->HandleMergeKeyTile(match->TransformPoint(pos), 1, false);
  BurstOnExit burst;
  if (Kivra::Template* effect = GetMergeEffect()) {
    if (Kivra::Node* instance = TakeBurst(effect, match.Get())) {
      instance->SetLocalPosition(Kivra::Vec3(pos.x, pos.y + 10, 0));
      burst.node = instance;
    }
  }
  co_await Wait(2, token);
}

// Plays the triple that empties the board. It first waits out the flight of the tile just tapped,
// then gathers all three in the first slot: one dips and returns, the other two swing right, come
// back and shrink.
Kivra::Task<> GameBoard::PlayLastMatchedCardsAnim(CardList group, Kivra::CancelToken token) {
  co_await Wait(cardFlyTime, token);
  for (CardRef& c : group)
    if (!c) co_return;
  GameCard* c1 = group[0].Get();
  GameCard* c2 = group[1].Get();
  GameCard* c3 = group[2].Get();
  bool forgot = false;
  for (GameCard* c : {c1, c2, c3}) {
    Kivra::Tween::KillTarget(c->node());
    forgot = ForgetMatchedCard(c) || forgot;
  }
  if (forgot) StoreCache();
  const float home = Rules::SlotX(0);
  auto first = Kivra::Sequence::Create();
  first.Append(Kivra::Tween::LocalMove(c1->node(), Kivra::Vec3(home, lastCard1MoveY, 0), lastCard1MoveTime));
  first.Append(Kivra::Tween::LocalMove(c1->node(), Kivra::Vec3(home, _holderOffsetY, 0), lastCard1MoveTime2));
  // Moves to the place it is already in, which holds the tile still for lastCard1MoveTime3.
  first.Append(Kivra::Tween::LocalMove(c1->node(), Kivra::Vec3(home, _holderOffsetY, 0), lastCard1MoveTime3));
  first.SetToken(token);
  c1->PlayLastMatchedAnim(0);
  c1->node()->SetAsLastSibling();
  c1->PlayReplaceAnim();
  const bool key = c1->IsKeyTile();
  for (int i = 0; i < 3; ++i) PlayMergeAnimAt(lastOtherCardScaleTime, Kivra::Vec3(home, _holderOffsetY, 0), key, token);
  for (GameCard* c : {c2, c3}) {
    const Kivra::Vec3 at = c->node()->localPosition();
    auto seq = Kivra::Sequence::Create();
    // Swings 136 to the right before turning back: a tile at x 100 goes to 236, then to the first
    // slot.
    seq.Append(Kivra::Tween::LocalMove(c->node(), Kivra::Vec3(at.x + 136, _holderOffsetY, 0), lastOtherCardMoveTime));
    seq.Append(Kivra::Tween::LocalMove(c->node(), Kivra::Vec3(home, _holderOffsetY, 0), lastOtherCardMoveTime2));
    seq.Append(Kivra::Tween::Scale(c->node(), Kivra::Vec3(0, 0, 1), lastOtherCardScaleTime));
    seq.SetToken(token);
    c->StopAnim();
  }
  AudioControllerMgr::S()->PlayTestSyllabicAudio(true);
  co_await Wait(0.6f, token);
  // c1 is a plain pointer, so the reference is tested again after the wait before c1 is used.
  if (!group[0]) co_return;
  c1->StopAnim();
  Kivra::Tween::Scale(c1->node(), Kivra::Vec3(0, 0, 1), 0.25f).SetToken(token);
}

// Records the win at once and shows it after the delay, so leaving the screen in between does not
// lose it.
Kivra::Task<> GameBoard::ShowGameFinished(float delay) {
  // A level is won once; a win is never lost to a prop's pause.
  // A win that arrives after this game was left or rebuilt belongs to no game.
  const GameState state = State();
  if (!_built || _won || state == GameState::Finished || state == GameState::None || !_panel || _panel->IsLeaving())
    co_return;
  // Taken before the wait: the panel's token tells that the screen closed, this one that the board
  // began another game.
  const Kivra::CancelToken game = _game.Token();
  Kivra::CancelSource cts = _panel->GetCancellationTokenSource();
  // Set before the wait, so a second call during it is turned away.
  _won = true;
  SetState(GameState::Finished);
  _panel->UpdateNextLevel();
  _panel->LogGamePassedLevel();
  LevelCacheMgr::S().CleanLevelCache(Mode());
  if (Mode() == GameMode::Daily) {
    DailyMgr::S().CleanLastDailyDate();
    DailyMgr::S().UpdateDailyPassed();
  }
  LevelRandomRewardMgr::S().UpdatePassedLevel();
  Kivra::Ref<GamePanel> panel = _panel;
  try {
    co_await Wait(delay, cts.Token());
  } catch (const Kivra::TaskCanceled&) {
    co_return;
  }
  if (cts.IsCancelled() || game.IsCancelled() || !panel || panel->IsLeaving()) co_return;
  panel->ShowGamePassed();
}

// The flag stops a second call while the first is waiting; after that _won refuses a level already
// won.
Kivra::Task<> GameBoard::DoGameFinished() {
  if (_doFinished) co_return;
  _doFinished = true;
  co_await ShowGameFinished(0);
  _doFinished = false;
}

// Turns the pulse on from five tiles and off below that, so it can be called after any change of
// the tray.
void GameBoard::StartBreathing() {
  if (!breathe) return;
  if (_matchCount > 4)
    breathe->StartBreathingAnimation();
  else
    breathe->state = false;
}

}  // namespace MainGame
