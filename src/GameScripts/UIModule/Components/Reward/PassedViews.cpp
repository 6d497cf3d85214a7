#include "GameScripts/UIModule/Components/Reward/PassedViews.h"

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/Components/Common/SceneBackground.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GamePassedDaily)
KIVRA_REGISTER_COMPONENT(GamePassedAll)
KIVRA_REGISTER_COMPONENT(AdsView)
KIVRA_REGISTER_COMPONENT(AdsLoading)
KIVRA_REGISTER_COMPONENT(GameSceneChange)
KIVRA_REGISTER_COMPONENT(GameLoading)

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

void GamePassedDaily::ShowPassDaily() {
  _date = DailyMgr::S().Date();
  node()->SetActive(true);
  if (anim) anim->SetEnabled(true);
  if (coinsView) coinsView->UpdateCoins();
  _animing = true;
  if (date)
    date->text = Kivra::Format("{0} {1}, {2}", DailyMgr::FormatMonthSortStr(_date.Month()), _date.Day(), _date.Year());
  if (reward) reward->node()->SetActive(false);
  if (button) button->node()->SetActive(false);
  SetUpReward();
  EventHelper::LogEvent("Ending_Suc_Pop_Show");
  AudioHelper::S().PlaySoundShoot("level_passed");
  EnumEventSystem::S().Register(ZorvFramework::EngineEventID::OnLanguageChange,
                                ZorvFramework::OnEvent(this, &GamePassedDaily::OnLanguage));
}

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
  UserMgr::S().AddCoins(50, "level", false);
  EventHelper::LogEvent("Pass_Level_Reward_Get");
}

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
  if (std::exchange(_animing, true)) co_return;
  if (anim) anim->SetEnabled(false);
  EnumEventSystem::S().UnRegister(ZorvFramework::EngineEventID::OnLanguageChange,
                                  ZorvFramework::OnEvent(this, &GamePassedDaily::OnLanguage));
  if (_info && reward) {
    const Kivra::Vec3 from = reward->node()->position();
    reward->node()->SetActive(false);
    PanelHelper::ShowGameReward(RewardType::Coins, coinsView ? coinsView->Coins() : nullptr, from, false);
    AudioHelper::S().PlaySoundShoot("add_coins");
    co_await Kivra::Seconds(0.8f);
    if (coinsView) coinsView->PlayAddCoinsAnim();
    co_await Kivra::Seconds(0.7f);
    UserMgr::S().NotifyUpdateCoins();
  }
  EnumEventSystem::S().Send(GameEvent::DailyContinue);
  node()->SetActive(false);
}

// ---- all passed ----------------------------------------------------------------------------------

void GamePassedAll::Start() {
  if (home) home->onClick.Add(this, &GamePassedAll::OnHomeClick);
}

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

void AdsView::OnContinueClick() {
  node()->SetActive(false);
  EnumEventSystem::S().Send(GameEvent::ReviveGame);
  EventHelper::LogEvent("Free_Revive_Suc");
  UserData::SetFailNoAdsRewardState();
}

Kivra::Routine AdsLoading::Wait() {
  co_await Kivra::Seconds(3.0f);
  AdsHelper& ads = AdsHelper::S();
  const bool shown =
      (ads.IsRewardReady() || ads.IsInterstitialReady()) &&
      ads.ShowRewardADS_Check_Replace(6, false, Kivra::Callback<bool, std::string>(this, &AdsLoading::OnReward));
  if (!shown && adsView) adsView->node()->SetActive(true);
  node()->SetActive(false);
}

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
  const int next = (LevelMgr::S() ? LevelMgr::S()->Level() : 1) + 1;
  if (ConfigMgr* config = ConfigMgr::S()) _info = config->GetSceneInfo(next);
  if (auto* background = node()->GetComponentInChildren<SceneBackground>(true)) background->UpdateSceneWithLevel(next);
  ZorvFramework::I18NMgr& texts = ZorvFramework::I18NMgr::S();
  if (level)
    level->text = texts.GetCurrentLanguageStr(ZorvFramework::LanguageDefine::Switch_Bg_Level, {_info.lv + 1, _info.to});
  if (title) title->text = _info.title_key.empty() ? _info.title : texts.GetCurrentLanguageStr(_info.title_key);
  if (content)
    content->text = _info.content_key.empty() ? _info.content : texts.GetCurrentLanguageStr(_info.content_key);
  if (Continue && !std::exchange(_bound, true)) Continue->onClick.Add(this, &GameSceneChange::OnContinueClick);
  EventHelper::LogEvent("Background_Change_Show", "number", Kivra::Value(_info.id));
}

void GameSceneChange::OnContinueClick() {
  EventHelper::LogEvent("Background_Change_Click_Continue", "number", Kivra::Value(_info.id));
  EnumEventSystem::S().Send(GameEvent::PlayNext);
  EnumEventSystem::S().Send(GameEvent::SceneChange);
  node()->SetActive(false);
}

// ---- loading -------------------------------------------------------------------------------------

void GameLoading::Fix() {
  auto* canvas = node()->GetComponent<Kivra::Canvas>();
  if (!canvas) return;
  canvas->overrideSorting = true;
  canvas->sortingLayerName = "Dialog";
  canvas->sortingOrder = 1000;
}

}  // namespace MainGame
