/*
 * Offers a failed level a second chance while a countdown runs: an advertisement, coins in some
 * test groups, or a tap on the background to give up. A revive closes the dialog and sends
 * ReviveGame; running out of time or giving up goes through HandlerGameOver, which sends
 * GameFailed. The flags _revived, _skipRevive and _closing make the outcomes exclude each other,
 * so a handler checks them before acting and sets its own before closing. CloseSelfPanel is the
 * common exit and drops the reward listeners.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/GameRevivePanel.h"

#include <cmath>
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/Components/Widgets/AddCoinsAnim.h"
#include "GameScripts/UIModule/Components/Widgets/CircleProgress.h"
#include "GameScripts/UIModule/UIPanels/Dialog/AdsLoadingPanel.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(GameRevivePanel, 0, 0)
ZORV_BIND_UI(GameRevivePanel, {"+Background", &GameRevivePanel::Background},
             {"+Content/+CountDown", &GameRevivePanel::CountDown}, {"+Content/+CountDown", &GameRevivePanel::Ring},
             {"+Content/+CountDown/+Second", &GameRevivePanel::Second},
             {"+Content/+CountDown/+Dot", &GameRevivePanel::Dot},
             {"+Content/BtnView/+Review", &GameRevivePanel::Review},
             {"+Content/BtnView/+Review/+Ads", &GameRevivePanel::Ads},
             {"+Content/BtnView/+Review/+Loading", &GameRevivePanel::Loading},
             {"+Content/BtnView/+GoldButton", &GameRevivePanel::GoldButton},
             {"+Content/+LevelBox", &GameRevivePanel::LevelBox}, {"+Content/+Tap", &GameRevivePanel::Tap})

using ZorvFramework::EnumEventSystem;
using ZorvFramework::OnEvent;

namespace {
// Either kind of advertisement counts. The same test sets the button's look on opening and decides
// whether a failure is counted in HandlerGameOver.
bool AdReady() { return AdsHelper::S().IsRewardReady() || AdsHelper::S().IsInterstitialReady(); }
void Toast(ZorvFramework::LanguageDefine key) {
  PanelHelper::ShowMessage(ZorvFramework::I18NMgr::GetCurStr(key), 2.5f);
}
}  // namespace

bool GameRevivePanel::CoinReviveOffered(int group, int level, int coins) {
  // Groups 2, 3 and 4 start at levels 30, 80 and 120; any other group gets -1 and is refused. Both
  // limits are inclusive: group 3 is refused at level 79 and accepted at level 80 with exactly
  // kReviveCoins.
  const int from = group == 2 ? 30 : group == 3 ? 80 : group == 4 ? 120 : -1;
  return from > 0 && level >= from && coins >= kReviveCoins;
}

bool GameRevivePanel::HasLevelBox() {
  const int level = LevelMgr::S() ? LevelMgr::S()->Level() : 0;
  LevelRandomRewardMgr& boxes = LevelRandomRewardMgr::S();
  if (!boxes.IsRandomRewardLevel(level)) return false;
  // The box would be lost with this attempt.
  const auto& box = boxes.Info();
  // True only for a box still in progress: not yet full, not failed and with no reward set.
  return box && box->current < box->count && !box->failed && !box->reward;
}

void GameRevivePanel::SetAdLook(bool loading, bool tap) {
  if (Loading) Loading->SetActive(loading);
  if (Ads) Ads->SetActive(!loading);
  if (Tap) Tap->SetActive(tap);
}

void GameRevivePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  _skipRevive = _revived = _rewardShowed = _closing = false;
  _countdown = true;
  _time = 0;
  // No elapsed second equals -1, so the first Update draws the picture for second 0.
  _timeSecond = -1;
  if (!args.empty())
    if (const GameMode* mode = std::any_cast<GameMode>(&args[0])) _gameMode = *mode;
  if (Ring) Ring->Init(canvas() ? canvas()->sortingOrder : 0);

  const bool box = HasLevelBox();
  if (CountDown) {
    const Kivra::Vec3 p = CountDown->localPosition();
    CountDown->SetLocalPosition({p.x, box ? 348.0f : 229.0f, p.z});
  }
  if (LevelBox) LevelBox->SetActive(box);

  ABTestMgr& ab = ABTestMgr::S();
  const int skip = ab.GetABTestGroup(ABTestMgr::TEST_Revive_Skip);
  const bool ready = AdReady();
  // Group 1, and group 3 until isNot2Show is set, may give up only while no advertisement is
  // ready. Group 2 may always give up. Group 3 may do so too once isNot2Show is set, and then the
  // button is drawn as ready whatever is loaded.
  if (skip == 1 || (skip == 3 && !isNot2Show)) {
    _canTap = !ready;
    SetAdLook(!ready, !ready);
    // Only this branch listens for loads, because OnAdLoaded takes the tap away, and the two
    // branches below keep it.
    if (!ready) AdsHelper::S().OnAdLoaded.Add(this, &GameRevivePanel::OnAdLoaded);
  } else if (skip == 2) {
    _canTap = true;
    SetAdLook(!ready, true);
  } else if (skip == 3) {
    _canTap = true;
    SetAdLook(false, true);
  }
  // Must come after the choice above, which it overrides: with a free revive due, the button looks
  // ready and the tap to give up is withdrawn.
  if (ab.GetABTestGroup(ABTestMgr::TEST_Free_Revive) > 1 && UserData::IsFailNoAdsReward()) {
    _canTap = false;
    SetAdLook(false, false);
    EventHelper::LogEvent("Free_Revive_Trigger");
  }
  EventHelper::LogEvent("Revive_Page_Show");
  AudioControllerMgr::PlayReplaceTestAudio("open_review");

  if (Review) Review->node()->SetActive(true);
  bool gold = false;
  const int coinGroup = ab.GetABTestGroup(ABTestMgr::TEST_CoinBack_NEW);
  if (coinGroup >= 2 && coinGroup <= 4)
    gold = CoinReviveOffered(coinGroup, LevelMgr::S() ? LevelMgr::S()->Level() : 0, UserMgr::S().Coins());
  if (GoldButton) GoldButton->node()->SetActive(gold);
  if (gold) EventHelper::LogEvent("coin_return_show");

  if (Review) Review->onClick.Add(this, &GameRevivePanel::OnReviewGame);
  if (GoldButton) GoldButton->onClick.Add(this, &GameRevivePanel::OnGoldReviewGame);
  if (Background) Background->onClick.Add(this, &GameRevivePanel::OnTapToRestartClick);
}

void GameRevivePanel::OnSortingLayerUpdate() {
  // The ring takes the canvas's sorting order in Init, so a changed order has to be handed over
  // again.
  if (Ring && Ring->renderer() && canvas()) Ring->Init(canvas()->sortingOrder);
}

void GameRevivePanel::OnEnable() {
  EnumEventSystem::S().Register(GameEvent::ResurrectionHandle, OnEvent(this, &GameRevivePanel::OnResurrection));
}

void GameRevivePanel::OnDisable() {
  EnumEventSystem::S().UnRegister(GameEvent::ResurrectionHandle, OnEvent(this, &GameRevivePanel::OnResurrection));
}

void GameRevivePanel::OnResurrection(int id, const ZorvFramework::EventParams& args) {
  (void)id;
  if (args.empty()) return;
  const int* value = std::any_cast<int>(&args[0]);
  if (!value) return;
  // 2 pauses the countdown and 3 resumes it from the time already used, unless the attempt is
  // decided. Other values are ignored, including the 1 that CloseSelfPanel sends.
  if (*value == 2) _countdown = false;
  if (*value == 3 && !_revived && !_skipRevive) _countdown = true;
}

void GameRevivePanel::Update() {
  if (!_countdown) return;
  _time += Kivra::Clock::Current().deltaTime();
  if (_time >= kCountdown) {
    // Stopped before the call, because HandlerGameOver may wait a second and Update would
    // otherwise start it again on the next frame.
    _countdown = false;
    HandlerGameOver();
    return;
  }
  const int whole = int(_time);
  // The picture changes only when a new whole second begins. The seconds list is indexed by time
  // elapsed, not time left, so its first entry is the one shown at the start.
  if (whole != _timeSecond) {
    _timeSecond = whole;
    if (Second && size_t(whole) < seconds.size()) Second->sprite = seconds[size_t(whole)];
  }
  if (Ring) Ring->UpdateProgress(_time / kCountdown);
  if (Dot) {
    // The dot starts at the top and runs clockwise on a circle of radius 226. At progress 0 the
    // angle is 450 degrees, the same as 90, giving (0, 226); at a quarter it is 360, giving (226,
    // 0); at half it is 270, giving (0, -226).
    const float angle = (360.0f - 360.0f * (_time / kCountdown) + 90.0f) * 3.14159265f / 180.0f;
    Dot->SetLocalPosition({226.0f * std::cos(angle), 226.0f * std::sin(angle), 0});
  }
}

void GameRevivePanel::OnReviewGame() {
  if (_skipRevive || _revived || _closing) return;
  // Registered before the advertisement is requested, so a reward reported during the call is not
  // missed. It is taken back below if nothing could be shown, and otherwise stays until the dialog
  // closes.
  EnumEventSystem::S().Register(GameEvent::ReviveRewardEarned, OnEvent(this, &GameRevivePanel::OnReviewRewardEarned));
  if (AdsHelper::S().ShowRewardADS_Check_Replace(
          4, false, Kivra::Callback<bool, std::string>(this, &GameRevivePanel::OnRewardCallback))) {
    // From here on the background tap is refused, and HandlerGameOver waits a second for a late
    // reward.
    _rewardShowed = true;
  } else {
    if (UserData::IsFailNoAdsReward()) {
      AdsHelper::S().OnAdLoaded.Remove(this, &GameRevivePanel::OnAdLoaded);
      // The free revive takes over; this dialog's countdown must not fail the level.
      _countdown = false;
      _skipRevive = true;
      if (auto* ui = ZorvFramework::UIMgr::S()) ui->OpenPanel<AdsLoadingPanel>();
      CloseSelfPanel();
      EventHelper::LogEvent("Free_Revive_Click");
    } else {
      _rewardShowed = false;
      // The button goes to its loading look, while the tap hint stays as it was.
      SetAdLook(true, Tap && Tap->activeSelf());
      PanelHelper::ShowAdsFailed();
    }
    EnumEventSystem::S().UnRegister(GameEvent::ReviveRewardEarned,
                                    OnEvent(this, &GameRevivePanel::OnReviewRewardEarned));
  }
  EventHelper::LogEvent("Revive_Page_Click_Reward");
  if (_gameMode == GameMode::Daily) EventHelper::LogEvent("DC_AdReward_Tap", "type", Kivra::Value("return"));
  // Asking for an advertisement restarts the count of failures that HandlerGameOver uses to set
  // isNot2Show.
  clickAdCount = 0;
}

void GameRevivePanel::OnRewardCallback(bool reward, std::string adstype) {
  // Passed on as an event instead of reviving directly, so an answer that comes after
  // DropListeners does not reach this dialog.
  if (reward) EnumEventSystem::S().Send(GameEvent::ReviveRewardEarned, {adstype});
}

void GameRevivePanel::OnReviewRewardEarned(int id, const ZorvFramework::EventParams& args) {
  (void)id;
  if (_revived || _closing) return;
  // The countdown is stopped and _revived set before closing, so a HandlerGameOver still in its
  // one-second wait finds the attempt revived and leaves without failing the level.
  _countdown = false;
  _revived = true;
  std::string format = "rv";
  if (!args.empty())
    if (const std::string* s = std::any_cast<std::string>(&args[0])) format = *s;
  CloseSelfPanel();
  EnumEventSystem::S().Send(GameEvent::ReviveGame);
  EventHelper::LogEvent("User_Revive", "format", Kivra::Value(format));
  if (_gameMode == GameMode::Daily) EventHelper::LogEvent("DC_AdReward_Suc", "type", Kivra::Value("return"));
}

void GameRevivePanel::OnAdLoaded(int32_t adType) {
  // 3: a rewarded unit.
  if (adType != 3) return;
  // With a rewarded advertisement ready, the reason for offering the tap is gone, so the hint and
  // the permission are withdrawn together.
  SetAdLook(false, false);
  _canTap = false;
}

void GameRevivePanel::OnGoldReviewGame() {
  if (_revived || _skipRevive || _closing) return;
  EventHelper::LogEvent("coin_return_click");
  // The balance is checked again, as it may differ from the one that made the button visible. Too
  // few coins shows a message and leaves the dialog and its countdown running.
  if (UserMgr::S().Coins() < kReviveCoins) {
    Toast(ZorvFramework::LanguageDefine::CoinsBack_NoMoney);
    return;
  }
  UserMgr::S().UseCoins(kReviveCoins, "Resurrection");
  _countdown = false;
  _revived = true;
  CloseSelfPanel();
  EnumEventSystem::S().Send(GameEvent::ReviveGame);
  EventHelper::LogEvent("coin_return_success");
}

void GameRevivePanel::OnTapToRestartClick() {
  if (!_canTap || _rewardShowed || _skipRevive || _revived || _closing) return;
  _skipRevive = true;
  // Recorded before GameFailed goes out, and the logged count is read from the level cache
  // afterwards; with no cache it is logged as 0.
  LevelCacheMgr::S().SkipRevive();
  _countdown = false;
  HandlerGameOver();
  const auto& cache = LevelCacheMgr::S().GetLevelCache();
  EventHelper::LogEvent("User_Click_Tap_Restart", "time", Kivra::Value(cache ? cache->skipRevive : 0));
}

Kivra::Task<> GameRevivePanel::HandlerGameOver() {
  // A late reward can still revive within this second.
  if (_rewardShowed) co_await Kivra::Seconds(1.0f);
  // Checked after the wait, since a revive may have come during it. _skipRevive is left out on
  // purpose of order: OnTapToRestartClick sets it before calling here, and testing it would stop
  // that path.
  if (_revived || _closing) co_return;
  _countdown = false;
  _skipRevive = true;
  if (AdReady()) {
    // Counts failures with an advertisement on offer and no request in between. The first gives 1
    // and changes nothing; the second gives 2 and sets isNot2Show, which lets test group 3 give up
    // at once on later openings.
    ++clickAdCount;
    if (clickAdCount > 1) isNot2Show = true;
  }
  EnumEventSystem::S().Send(GameEvent::GameFailed);
  CloseSelfPanel();
}

void GameRevivePanel::DropListeners() {
  AdsHelper::S().OnAdLoaded.Remove(this, &GameRevivePanel::OnAdLoaded);
  EnumEventSystem::S().UnRegister(GameEvent::ReviveRewardEarned, OnEvent(this, &GameRevivePanel::OnReviewRewardEarned));
}

void GameRevivePanel::CloseSelfPanel() {
  // The first call does the work and later ones return, so the closing event is sent at most once
  // per opening; OnPanelOpen clears the flag.
  if (std::exchange(_closing, true)) return;
  // Nothing may revive this attempt once the dialog is gone.
  DropListeners();
  AbstractPanel::CloseSelfPanel();
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Oldfriendly1) != 1)
    EnumEventSystem::S().Send(GameEvent::ResurrectionHandle, {1});
}

}  // namespace MainGame
