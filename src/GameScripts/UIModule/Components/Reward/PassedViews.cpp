/*
 * Runs the smaller full-screen views around a level: the daily result, the end of all levels, the
 * scene change, the revive offer with its ad fallbacks, and the loading cover. A view is shown by
 * a call that resets its state and activates its node; button taps, clip events or a timer then
 * carry it to its end. Outcomes such as a revive, a failure or the next level leave as events
 * through EnumEventSystem, not as direct calls into the game. Because taps, ad callbacks and
 * timers can overlap, the daily and revive views keep flags that let the first outcome win.
 */
#include "GameScripts/UIModule/Components/Reward/PassedViews.h"

#include <cmath>
#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/Components/Common/SceneBackground.h"
#include "GameScripts/UIModule/UIPanels/Dialog/GameRevivePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ScenePanel.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GamePassedDaily)
KIVRA_REGISTER_COMPONENT(GamePassedAll)
KIVRA_REGISTER_COMPONENT(AdsView)
KIVRA_REGISTER_COMPONENT(AdsLoading)
KIVRA_REGISTER_COMPONENT(GameSceneChange)
KIVRA_REGISTER_COMPONENT(GameLoading)
KIVRA_REGISTER_COMPONENT(GameReview)
// The daily view's opening clip calls these.
KIVRA_CLIP_EVENT(GamePassedDaily, ShowReward)
KIVRA_CLIP_EVENT(GamePassedDaily, OnAnimatorFinished)

using ZorvFramework::EnumEventSystem;

// ---- daily passed --------------------------------------------------------------------------------

void GamePassedDaily::Start() {
  if (button) button->onClick.Add(this, [this] { OnContinueClick(); });
  if (settings)
    settings->onClick.Add(this, [] {
      PanelHelper::OpenPanelByName("SettingsPanel", {3});
      EventHelper::LogEvent("Ending_Suc_Setting_Click");
    });
  if (coinsView) coinsView->OnCoinsViewClick = [] { PanelHelper::OpenPanelByName("ShopPanel"); };
}

// Opens with _animing set, so OnContinueClick ignores taps until the clip reaches
// OnAnimatorFinished. The language listener added at the end is removed again by OnContinueClick.
void GamePassedDaily::ShowPassDaily() {
  _date = DailyMgr::S().Date();
  node()->SetActive(true);
  if (anim) anim->SetEnabled(true);
  if (coinsView) coinsView->UpdateCoins();
  _animing = true;
  if (date) date->text = DailyMgr::FormatDateStr(_date);
  if (reward) reward->node()->SetActive(false);
  if (button) button->node()->SetActive(false);
  SetUpReward();
  EventHelper::LogEvent("Ending_Suc_Pop_Show");
  AudioHelper::S().PlaySoundShoot("level_passed");
  EnumEventSystem::S().Register(ZorvFramework::EngineEventID::OnLanguageChange,
                                ZorvFramework::OnEvent(this, &GamePassedDaily::OnLanguage));
}

// Fills _info only for a first pass of today's challenge. An empty _info means no gift, and
// ShowReward, OnAnimatorFinished and OnContinueClick all branch on it.
Kivra::Routine GamePassedDaily::SetUpReward() {
  co_await Kivra::NextFrame();
  DailyMgr& daily = DailyMgr::S();
  if (!daily.CheckFirstPassed(_date) || !daily.IsTodayChallenge()) {
    _info.reset();
    co_return;
  }
  _info = RewardInfo(RewardType::Coins, 0, 50);
  if (reward) reward->InitRewardInfo(*_info);
  co_await Kivra::NextFrame();
  // The coins are credited here, before the player taps continue; the later flight only shows
  // them. The amount must match the 50 put into _info above.
  UserMgr::S().AddCoins(50, "level", false);
  EventHelper::LogEvent("Pass_Level_Reward_Get");
}

// Without a gift the continue button appears at this point of the clip. With one, the gift appears
// first and the button waits for OnAnimatorFinished.
void GamePassedDaily::ShowReward() {
  if (_info && reward)
    reward->node()->SetActive(true);
  else if (button)
    button->node()->SetActive(true);
}

void GamePassedDaily::OnAnimatorFinished() {
  _animing = false;
  if (_info && button) button->node()->SetActive(true);
}

Kivra::Task<> GamePassedDaily::OnContinueClick() {
  // One flag covers two cases: a tap while the clip still runs, and a second tap after the first
  // was accepted. In the no-gift case the button can already be visible while its taps are still
  // ignored.
  if (std::exchange(_animing, true)) co_return;
  if (anim) anim->SetEnabled(false);
  EnumEventSystem::S().UnRegister(ZorvFramework::EngineEventID::OnLanguageChange,
                                  ZorvFramework::OnEvent(this, &GamePassedDaily::OnLanguage));
  if (_info && reward) {
    // The position is read before the gift is hidden, so the coins start from where it stood.
    // DailyContinue is sent only after the flight has been awaited.
    const Kivra::Vec3 from = reward->node()->position();
    reward->node()->SetActive(false);
    co_await CoinsView::FlyCoinsIn(coinsView, from);
  }
  EnumEventSystem::S().Send(GameEvent::DailyContinue);
  node()->SetActive(false);
}

// ---- all passed ----------------------------------------------------------------------------------

void GamePassedAll::Start() {
  if (home) home->onClick.Add(this, &GamePassedAll::OnHomeClick);
}

// fromEnding is kept for the home button: only then does a tap send ToHome and log the click.
// Otherwise the tap just removes the effect panel.
void GamePassedAll::ShowPassedAll(bool fromEnding) {
  _fromEnding = fromEnding;
  node()->SetActive(true);
  if (fromEnding) EventHelper::LogEvent("All_Level_Finish_Page_Show");
}

void GamePassedAll::OnHomeClick() {
  if (_fromEnding) EnumEventSystem::S().Send(GameEvent::ToHome);
  PanelHelper::RemoveEffect();
  if (_fromEnding) EventHelper::LogEvent("All_Level_Finish_Page_Click_Home");
}

// ---- free revive views ---------------------------------------------------------------------------

void AdsView::Start() {
  if (Continue) Continue->onClick.Add(this, &AdsView::OnContinueClick);
}

// Grants the revive with no advertisement. AdsLoading brings this view up when no ad could be
// shown or when one ended without a reward.
void AdsView::OnContinueClick() {
  node()->SetActive(false);
  EnumEventSystem::S().Send(GameEvent::ReviveGame);
  EventHelper::LogEvent("Free_Revive_Suc");
  UserData::SetFailNoAdsRewardState();
}

Kivra::Routine AdsLoading::Wait() {
  co_await Kivra::Seconds(3.0f);
  AdsHelper& ads = AdsHelper::S();
  // The show call is made only if a rewarded or an interstitial ad is ready. If neither is, or the
  // call returns false, the free view opens instead; this loading view is hidden in both cases.
  const bool shown =
      (ads.IsRewardReady() || ads.IsInterstitialReady()) &&
      ads.ShowRewardADS_Check_Replace(6, false, Kivra::Callback<bool, std::string>(this, &AdsLoading::OnReward));
  if (!shown && adsView) adsView->node()->SetActive(true);
  node()->SetActive(false);
}

// A missing reward does not end the revive: it opens the free view. An earned one is sent as
// ReviveRewardEarned together with the ad format, while the free view sends plain ReviveGame.
void AdsLoading::OnReward(bool reward, std::string format) {
  if (!reward) {
    if (adsView) adsView->node()->SetActive(true);
    return;
  }
  EnumEventSystem::S().Send(GameEvent::ReviveRewardEarned, {format});
  EventHelper::LogEvent("Free_Revive_Suc");
  UserData::SetFailNoAdsRewardState();
  EventHelper::LogEvent("Free_Revive_Ads_Suc");
}

// ---- scene change --------------------------------------------------------------------------------

void GameSceneChange::ShowSceneChange() {
  node()->SetActive(true);
  // The scene shown belongs to the level after the current one: at level 20 the lookup is for 21.
  // Without a level manager it falls back to 1 + 1 = 2.
  const int next = (LevelMgr::S() ? LevelMgr::S()->Level() : 1) + 1;
  if (ConfigMgr* config = ConfigMgr::S()) _info = config->GetSceneInfo(next);
  if (auto* background = node()->GetComponentInChildren<SceneBackground>(true)) background->UpdateSceneWithLevel(next);
  ScenePanel::ShowTexts(_info, level.Get(), title.Get(), content.Get());
  // The view can be shown many times, but the handler is added once. The latch is not used up
  // while Continue is unassigned.
  if (Continue && !std::exchange(_bound, true)) Continue->onClick.Add(this, &GameSceneChange::OnContinueClick);
  EventHelper::LogEvent("Background_Change_Show", "number", Kivra::Value(_info.id));
}

void GameSceneChange::OnContinueClick() {
  EventHelper::LogEvent("Background_Change_Click_Continue", "number", Kivra::Value(_info.id));
  // PlayNext goes out before SceneChange, and the view hides after both.
  EnumEventSystem::S().Send(GameEvent::PlayNext);
  EnumEventSystem::S().Send(GameEvent::SceneChange);
  node()->SetActive(false);
}

// ---- revive view --------------------------------------------------------------------------------

void GameReview::ShowGameReview(GameMode gameMode) {
  // Clears what an earlier showing left behind, so the same view can serve again; a leftover _over
  // or _revived would make the buttons do nothing.
  _mode = gameMode;
  _time = 0;
  _countdown = true;
  _revived = _adShown = _over = false;
  node()->SetActive(true);
  AdsHelper& adsHelper = AdsHelper::S();
  AdLook(adsHelper.IsRewardReady() || adsHelper.IsInterstitialReady());
  // Shows the ad button even when no ad is ready, because OnAd can then fall back to the free
  // revive. It must follow the first AdLook call, whose result it overrides.
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Free_Revive) > 1 && UserData::IsFailNoAdsReward()) {
    AdLook(true);
    EventHelper::LogEvent("Free_Revive_Trigger");
  }
  EventHelper::LogEvent("Revive_Page_Show");
  AudioControllerMgr::PlayReplaceTestAudio("open_review");
  const int group = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_CoinBack_NEW);
  const bool gold =
      GameRevivePanel::CoinReviveOffered(group, LevelMgr::S() ? LevelMgr::S()->Level() : 0, UserMgr::S().Coins());
  if (goldButton) goldButton->node()->SetActive(gold);
  if (gold) EventHelper::LogEvent("coin_return_show");
  // The rest runs on the first showing only, or the click handlers would be added again.
  if (std::exchange(_bound, true)) return;
  if (adButton) adButton->onClick.Add(this, &GameReview::OnAd);
  if (goldButton) goldButton->onClick.Add(this, &GameReview::OnGold);
  if (background) background->onClick.Add(this, &GameReview::OnTap);
}

// Switches between two looks: with an ad ready, the ad button shows and tapping to restart is off;
// without one, the loading sign shows, tapping is allowed and the view listens for a loaded ad.
// OnDisable removes that listener.
void GameReview::AdLook(bool ready) {
  if (loading) loading->SetActive(!ready);
  if (ads) ads->SetActive(ready);
  if (tapToRestart) tapToRestart->SetActive(!ready);
  _canTap = !ready;
  if (!ready) AdsHelper::S().OnAdLoaded.Add(this, &GameReview::OnAdLoaded);
}

// Only type 3 turns the ad button on; other types leave the waiting look in place.
void GameReview::OnAdLoaded(int32_t type) {
  if (type == 3) AdLook(true);
}

void GameReview::OnEnable() {
  EnumEventSystem::S().Register(GameEvent::ResurrectionHandle, ZorvFramework::OnEvent(this, &GameReview::OnHandle));
}

void GameReview::OnDisable() {
  // The view unregisters before it sends ResurrectionHandle below, so its own OnHandle does not
  // receive that message.
  EnumEventSystem::S().UnRegister(GameEvent::ResurrectionHandle, ZorvFramework::OnEvent(this, &GameReview::OnHandle));
  AdsHelper::S().OnAdLoaded.Remove(this, &GameReview::OnAdLoaded);
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Oldfriendly1) != 1)
    EnumEventSystem::S().Send(GameEvent::ResurrectionHandle, {1});
}

// Value 2 pauses the countdown and 3 resumes it. _time is kept, so a pause at 2 s leaves 3 s to
// run. Once _over is set a resume is ignored, and so is a message with no argument or one that is
// not an int.
void GameReview::OnHandle(int id, const ZorvFramework::EventParams& args) {
  (void)id;
  const int* v = args.empty() ? nullptr : std::any_cast<int>(&args[0]);
  if (v && *v == 2) _countdown = false;
  if (v && *v == 3 && !_over) _countdown = true;
}

void GameReview::Update() {
  if (!_countdown) return;
  _time += Kivra::Clock::Current().deltaTime();
  // The end is checked before the digit and dot are drawn, so those see only times below 5.
  if (_time >= 5) {
    _countdown = false;
    GameOver();
    return;
  }
  // The digit is picked by whole seconds passed: at 3.7 s it is seconds[3]. The size check covers
  // a sprite list with fewer entries.
  const size_t whole = size_t(_time);
  if (Second && whole < seconds.size()) Second->sprite = seconds[whole];
  if (Ring) Ring->UpdateProgress(_time / 5);
  if (Dot) {
    // Turns the time into an angle that starts at the top and runs clockwise on a circle of radius
    // 226: 0 s gives 450 degrees, or (0, 226); 1.25 s gives 360, or (226, 0); 2.5 s gives 270, or
    // (0, -226).
    const float a = (450.0f - 360.0f * _time / 5) * 3.14159265f / 180.0f;
    Dot->SetLocalPosition({226 * std::cos(a), 226 * std::sin(a), 0});
  }
}

// Tries a real ad first, then the free revive if the user qualifies, and otherwise reports that no
// ad is available, which leaves the countdown running.
void GameReview::OnAd() {
  if (_over || _revived) return;
  if (AdsHelper::S().ShowRewardADS_Check_Replace(4, false,
                                                 Kivra::Callback<bool, std::string>(this, &GameReview::OnReward))) {
    // From here on OnTap no longer accepts a restart tap.
    _adShown = true;
  } else if (UserData::IsFailNoAdsReward() && freeRevive) {
    _countdown = false;
    // The free revive view now decides the outcome. _over keeps a resume message from restarting
    // the countdown and GameOver from sending GameFailed.
    _over = true;
    freeRevive->node()->SetActive(true);
  } else {
    PanelHelper::ShowAdsFailed();
  }
  EventHelper::LogEvent("Revive_Page_Click_Reward");
  if (_mode == GameMode::Daily) EventHelper::LogEvent("DC_AdReward_Tap", "type", Kivra::Value("return"));
}

// Accepts one reward per showing and drops any that comes after a revive or once _over is set. An
// empty format is logged as "rv".
void GameReview::OnReward(bool reward, std::string format) {
  if (!reward || _revived || _over) return;
  _revived = true;
  _countdown = false;
  EnumEventSystem::S().Send(GameEvent::ReviveGame);
  EventHelper::LogEvent("User_Revive", "format", Kivra::Value(format.empty() ? std::string("rv") : format));
  if (_mode == GameMode::Daily) EventHelper::LogEvent("DC_AdReward_Suc", "type", Kivra::Value("return"));
  node()->SetActive(false);
}

void GameReview::OnGold() {
  if (_revived || _over) return;
  EventHelper::LogEvent("coin_return_click");
  // A balance equal to the price is enough. When it is too low, only a message appears: the
  // countdown goes on and the ad button can still be used.
  if (UserMgr::S().Coins() < GameRevivePanel::kReviveCoins) {
    PanelHelper::ShowMessage(ZorvFramework::I18NMgr::GetCurStr(ZorvFramework::LanguageDefine::CoinsBack_NoMoney), 2.5f);
    return;
  }
  UserMgr::S().UseCoins(GameRevivePanel::kReviveCoins, "Resurrection");
  _revived = true;
  _countdown = false;
  EnumEventSystem::S().Send(GameEvent::ReviveGame);
  EventHelper::LogEvent("coin_return_success");
  node()->SetActive(false);
}

void GameReview::OnTap() {
  // A tap counts only in the look without an ad, and not once an ad was shown or an outcome was
  // reached. Since _adShown is false past this check, GameOver runs on without its wait.
  if (!_canTap || _adShown || _over || _revived) return;
  LevelCacheMgr::S().SkipRevive();
  _countdown = false;
  GameOver();
  const auto& cache = LevelCacheMgr::S().GetLevelCache();
  EventHelper::LogEvent("User_Click_Tap_Restart", "time", Kivra::Value(cache ? cache->skipRevive : 0));
}

// Both the countdown and OnTap end here. The exchange lets just the first call go on, so one
// showing cannot send GameFailed twice.
Kivra::Task<> GameReview::GameOver() {
  if (std::exchange(_over, true)) co_return;
  if (_adShown) co_await Kivra::Seconds(1.0f);
  if (_revived) co_return;
  EnumEventSystem::S().Send(GameEvent::GameFailed);
  node()->SetActive(false);
}

// ---- loading -------------------------------------------------------------------------------------

void GameLoading::Fix() {
  // Gives the canvas its own sorting, at order 1000 in the Dialog layer, so that it draws above
  // canvases with a lower order there. A node without a canvas is left as it is.
  auto* canvas = node()->GetComponent<Kivra::Canvas>();
  if (!canvas) return;
  canvas->overrideSorting = true;
  canvas->sortingLayerName = "Dialog";
  canvas->sortingOrder = 1000;
}

}  // namespace MainGame
