// The game screen: the prop buttons, paid in the first way that applies.
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

#include <algorithm>

#include "Engine/Core/Format.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/Bottom/GameBottom.h"
#include "GameScripts/UIModule/Components/Game/Bottom/PropTips.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.Internal.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

using namespace gamepanel;

// Takes a prop click from its checks through payment to its effect on the board. A click handler
// refuses what can't act now, PayProp settles the cost, and the matching Use method then drives
// the board and the bottom bar. When only an advert can pay, the click ends without an effect and
// OnRewardEarned applies the prop later. The counts held here mirror the saved ones: they are
// reloaded for each new game, never below zero, and saved again whenever one is spent.
void GamePanel::UpdatePropCounts() {
  _undo = std::max(SaveData::BackCount(), 0);
  _shuffle = std::max(SaveData::ShuffleCount(), 0);
  _solve = std::max(SaveData::SolveCount(), 0);
  if (_board) _board->StopBreathing();
  if (_tips) _tips->UpdatePropCounts();
}

void GamePanel::UpdateProps() {
  UpdateBack();
  UpdateSolve();
  UpdateShuffle();
  if (_coinsText) _coinsText->SetText(Kivra::Format("{0}", UserMgr::S().Coins()));
}

// Undo alone depends on the board: its button needs a move to take back, while solve and shuffle
// pass true.
void GamePanel::UpdateBack() {
  if (_bottom)
    _bottom->UpdateUndoState(Flag(kUndoUnlocked), _board && _board->CanUndo(), _level == UndoFreeLevel, _undo);
}

void GamePanel::UpdateSolve() {
  if (_bottom) _bottom->UpdateSolveState(Flag(kSolveUnlocked), true, _level == SolveFreeLevel, _solve);
}

void GamePanel::UpdateShuffle() {
  if (_bottom) _bottom->UpdateShuffleState(Flag(kShuffleUnlocked), true, _level == ShuffleFreeLevel, _shuffle);
}

void GamePanel::UseUndo() {
  if (_board) _board->Undo();
  if (_bottom) _bottom->UseUndo();
}

void GamePanel::UseSolve() {
  if (_board) _board->SolveGame();
  if (_bottom) _bottom->UseSolve();
}

void GamePanel::UseShuffle() {
  if (_board) _board->Shuffle();
  if (_bottom) _bottom->UseShuffle();
}

// The way is "free", "have" or "coin" from PayProp, or "reward" after an advert.
void GamePanel::LogPropUseEvent(const std::string& prop, const std::string& way) {
  EventParamMap args;
  args["Seed"] = LevelCacheMgr::S().GetSeedIndex();
  args["Retry"] = RecordValue(&LevelCache::retry);
  args["Step"] = _board ? _board->StepCount() : 0;
  args["type"] = prop;
  args["way"] = way;
  EventHelper::LogEvent("Prop_Use", args);
}

// Tries the free level, then an owned prop, then coins, then an advert. True means the prop is
// paid for and the caller must apply it at once; false means nothing was taken. With none owned,
// 120 coins pay for an undo at 100, but a solve at 200 goes on to the advert.
bool GamePanel::PayProp(int freeLevel, int& owned, void (*store)(int32_t), int price, int placement, const char* prop) {
  if (_level == freeLevel) {
    LogPropUseEvent(prop, "free");
    return true;
  }
  if (owned > 0) {
    // owned refers to the panel's own counter, so the button state and the saved count both follow
    // from this one decrement.
    --owned;
    store(owned);
    LogPropUseEvent(prop, "have");
    return true;
  }
  if (UserMgr::S().Coins() >= price) {
    UserMgr::S().UseCoins(price, prop);
    LogPropUseEvent(prop, "coin");
    return true;
  }
  // An advert that starts still returns false, because the prop is not earned until
  // OnRewardEarned.
  if (!ShowRewardAd(placement)) PanelHelper::ShowAdsFailed();
  return false;
}

void GamePanel::OnUndoClick() {
  if (!_entered || IsLeaving()) return;
  // The guide closes even if the click is then refused below.
  if (_guide) _guide->HideGuide();
  // All refusals come before PayProp, which takes the payment at once and has no way to give it
  // back.
  if (gameState != GameState::Gaming || !_board || _board->IsPlayingAnim() || !_board->CanUndo()) return;
  if (PayProp(UndoFreeLevel, _undo, &SaveData::SetBackCount, kUndoPrice, 1, "undo")) {
    UseUndo();
    UpdateProps();
  }
  // Logged for each click that passes the checks, including one that only led to an advert.
  EventHelper::LogEvent("Tile_Prop_Click_Undo");
  if (GameMode() == GameMode::Daily) EventHelper::LogEvent("DC_AdReward_Tap", "type", Kivra::Value("undo"));
}

void GamePanel::OnSolveClick() {
  if (!_entered || IsLeaving()) return;
  if (_guide) _guide->HideGuide();
  if (gameState != GameState::Gaming || !_board || _board->IsPlayingAnim()) return;
  if (PayProp(SolveFreeLevel, _solve, &SaveData::SetSolveCount, kSolvePrice, 2, "solve")) {
    UseSolve();
    UpdateProps();
  }
  EventHelper::LogEvent("Tile_Prop_Click_Solve");
  if (GameMode() == GameMode::Daily) EventHelper::LogEvent("DC_AdReward_Tap", "type", Kivra::Value("solve"));
}

void GamePanel::OnShuffleClick() {
  if (!_entered || IsLeaving()) return;
  if (_guide) _guide->HideGuide();
  // Refused before payment on an empty board: the win must not be swallowed.
  if (gameState != GameState::Gaming || !_board || !_board->CanShuffle()) return;
  if (PayProp(ShuffleFreeLevel, _shuffle, &SaveData::SetShuffleCount, kShufflePrice, 3, "shuffle")) {
    UseShuffle();
    UpdateProps();
  }
  EventHelper::LogEvent("Tile_Prop_Click_Shuffle");
  if (GameMode() == GameMode::Daily) EventHelper::LogEvent("DC_AdReward_Tap", "type", Kivra::Value("shuffle"));
}

// Applies a prop earned by an advert. The types are the placement numbers that the click handlers
// give PayProp: 1 undo, 2 solve, 3 shuffle. Owned counts and coins are left alone.
void GamePanel::OnRewardEarned(int type, std::string adstype) {
  const char* prop = nullptr;
  const char* daily = nullptr;
  if (type == 1) {
    UseUndo();
    UpdateBack();
    prop = daily = "undo";
  } else if (type == 3) {
    UseShuffle();
    UpdateShuffle();
    prop = "shuffle";
    // The daily event uses a different name for shuffle than the other events do, hence the two
    // variables.
    daily = "nshuffle";
  } else if (type == 2) {
    UseSolve();
    prop = daily = "solve";
  } else {
    // An unknown type leaves before the logging, so prop and daily are never null below.
    return;
  }
  LogPropUseEvent(prop, "reward");
  EventParamMap args;
  args["type"] = prop;
  args["format"] = adstype;
  EventHelper::LogEvent("Prop_Reward_Suc", args);
  if (GameMode() == GameMode::Daily) EventHelper::LogEvent("DC_AdReward_Suc", "type", Kivra::Value(daily));
}

void GamePanel::OnTipsProp(int prop) {
  if (_bottom) _bottom->OnTipsProp(prop);
}

// Without a bottom bar this gives the zero vector, which callers can't tell from a real position.
Kivra::Vec3 GamePanel::GetSolvePosition() { return _bottom ? _bottom->GetSolvePosition() : Kivra::Vec3(0); }

}  // namespace MainGame
