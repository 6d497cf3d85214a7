/*
 * Watches for idle play and repeats a hint for a prop the player could use now. Update notes
 * touches each frame, while Looper checks once a second whether the last one is `timeout` seconds
 * old. ChooseHint then picks the prop, and Repeat raises OnTipsProp until a touch clears
 * PlayTipsAniState. Serial numbers make an older routine stop when a newer one of its kind starts.
 */
#include "GameScripts/UIModule/Components/Game/Bottom/PropTips.h"

#include <algorithm>

#include "Engine/App/Input.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Random.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(PropTips)

namespace {
// These equal NormalBottom's ShufflePrice and SolvePrice and must stay so, or a hint could offer a
// coin use the button does not.
constexpr int kShufflePrice = 150;
constexpr int kSolvePrice = 200;
float Now() { return Kivra::Clock::Current().time(); }
int RandomProp() { return Kivra::Random::Current().Value() >= 0.5f ? PropTips::Solve : PropTips::Shuffle; }
}  // namespace

void PropTips::Init(GamePanel* panel) { _panel = Kivra::Ref<GamePanel>(panel); }

void PropTips::StartLooperTips() {
  ResetTimer();
  _isWaitingForClick = false;
  _startCheckPropsOpen = true;
  // The new number ends any earlier Looper when its wait is over, so repeated starts leave one
  // loop running.
  ++_repeatSerial;
  Looper();
}

Kivra::Routine PropTips::Looper() {
  const int serial = _repeatSerial;
  while (serial == _repeatSerial) {
    co_await Kivra::Seconds(1);
    if (serial != _repeatSerial) break;
    CheckInactivity();
  }
}

void PropTips::UpdatePropOpened(int level) {
  _level = level;
  // While this is false, Update ignores touches. StartLooperTips sets it to true again, so the
  // later of the two calls decides.
  _startCheckPropsOpen = level > 7;
}

void PropTips::UpdatePropCounts() {
  // A snapshot with negative counts raised to 0. ChooseHint reads these copies, so call this again
  // after a count changes; coins and the unlock flag are read fresh.
  _undo = std::max(SaveData::BackCount(), 0);
  _solve = std::max(SaveData::SolveCount(), 0);
  _shuffle = std::max(SaveData::ShuffleCount(), 0);
}

void PropTips::ResetTimer() { _lastClickTime = Now(); }

void PropTips::Update() {
  if (!_startCheckPropsOpen) return;
  if (Kivra::Input::GetPointerDown() || Kivra::Input::touchCount() > 0) {
    _lastClickTime = Now();
    _isWaitingForClick = false;
    PlayTipsAniState = false;
  }
}

void PropTips::CheckInactivity() {
  if (_isWaitingForClick) return;
  if (!_panel || _panel->gameState != GameState::Gaming) return;
  // As the check runs once a second, a hint comes up to about a second after `timeout` has passed.
  if (Now() - _lastClickTime < timeout) return;
  OnInactivityDetected();
  // Set even if no hint applied, so the choice is not tried again until a touch clears it.
  _isWaitingForClick = true;
}

// Tries free, then owned, then coins, then an advertisement, and returns prop 0 if none fits.
// Until Solve is unlocked, Shuffle is the one candidate. Once both are open, with none owned, 170
// coins past level 12 give Shuffle with "coin", since Solve costs 200; from 200 coins either may
// be drawn.
std::pair<int, std::string> PropTips::ChooseHint() const {
  if (_level <= 7) return {0, ""};
  const bool solveUnlocked = CPlayerPrefs::GetBool("solve_unlocked", false, true);
  const int coins = UserMgr::S().Coins();
  const bool reward = AdsHelper::S().IsRewardReady();
  if (_level == 8) return {Shuffle, Prop_Event_free};
  if (!solveUnlocked) {
    if (_shuffle >= 1) return {Shuffle, Prop_Event_have};
    if (coins >= kShufflePrice) return {Shuffle, Prop_Event_coin};
    if (reward) return {Shuffle, Prop_Event_reward};
    return {0, ""};
  }
  if (_level == 12) return {Solve, Prop_Event_free};
  if (_shuffle >= 1 && _solve >= 1) return {RandomProp(), Prop_Event_have};
  if (_shuffle >= 1) return {Shuffle, Prop_Event_have};
  if (_solve >= 1) return {Solve, Prop_Event_have};
  if (coins >= kSolvePrice) return {RandomProp(), Prop_Event_coin};
  if (coins >= kShufflePrice) return {Shuffle, Prop_Event_coin};
  if (reward) return {RandomProp(), Prop_Event_reward};
  return {0, ""};
}

void PropTips::OnInactivityDetected() {
  const auto [prop, state] = ChooseHint();
  if (prop == 0) return;
  PlayTipsAniState = true;
  Repeat(prop);
  EventHelper::LogEvent("Prop_Use_Show",
                        {{"state", Kivra::Value(state)}, {"type", prop == Shuffle ? "shuffle" : "Solve"}});
}

Kivra::Routine PropTips::Repeat(int prop) {
  // A newer hint replaces this one.
  const int serial = ++_hintSerial;
  _repeating = true;
  while (PlayTipsAniState && serial == _hintSerial) {
    // The first pulse comes at once and the rest follow each wait. A touch is noticed when the
    // current wait ends.
    OnTipsProp.InvokeSafe("PropTips.OnTipsProp", prop);
    co_await Kivra::Seconds(1.5f);
  }
  // An older routine must not clear the flag while a newer hint is still pulsing.
  if (serial == _hintSerial) _repeating = false;
}

}  // namespace MainGame
