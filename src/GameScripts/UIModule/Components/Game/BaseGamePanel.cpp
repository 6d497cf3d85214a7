/*
 * Carries a game screen from opening to leaving. Opening takes the mode and subscribes to events,
 * a finished game passes through a chain of possible interruptions before its result is shown, and
 * closing unsubscribes and cancels the registered sources. The _leaving flag is shared by these
 * paths: once set, results and earned rewards are ignored and a second departure is refused.
 * Derived screens supply the event hooks, the reward handling and the board reset.
 */
#include "GameScripts/UIModule/Components/Game/BaseGamePanel.h"

#include <any>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Format.h"

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/AppVersionMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Helper/TileHelper.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/RateUsMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"

namespace MainGame {

KIVRA_REGISTER_ABSTRACT(BaseGamePanel)

void BaseGamePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  // Cleared on each opening, since an earlier departure leaves it set and would block results and
  // rewards.
  _leaving = false;
  // The board asks for its tile icons a few frames on; they decode meanwhile.
  Kivra::Assets::Get().Prefetch(TileHelper::IconOf(1, SaveData::UserSkin()).atlas);
  if (!args.empty())
    if (const auto* mode = std::any_cast<MainGame::GameMode>(&args[0])) _gameMode = *mode;
  InitEvents();
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::RewardEarned,
                                               ZorvFramework::OnEvent(this, &BaseGamePanel::OnRewardEarnedEvent));
}

void BaseGamePanel::OnClose() {
  AbstractPanel::OnClose();
  HandlerPanelClose();
}

// Undoes what OnPanelOpen registered; the event handler must be named by the same object and
// method in both places.
void BaseGamePanel::HandlerPanelClose() {
  RemoveEvents();
  ZorvFramework::EnumEventSystem::S().UnRegister(GameEvent::RewardEarned,
                                                 ZorvFramework::OnEvent(this, &BaseGamePanel::OnRewardEarnedEvent));
  CancelAllTasks();
}

void BaseGamePanel::Update() {
  OnUpdate();
  LevelCacheMgr::S().UpdatePlayedTime();
}

void BaseGamePanel::UpdateGameState(GameState state) { gameState = state; }

void BaseGamePanel::GameFinished(GameResult result) {
  // Once leaving has begun no result opens over the next screen.
  if (_leaving) return;
  gameState = GameState::Finished;
  AdsHelper::S().HideBanner();
  if (result == GameResult::PassedLevel) {
    if (_gameMode == MainGame::GameMode::Daily && DailyMgr::S().CheckFirstPassed(DailyMgr::S().Date()) &&
        DailyMgr::S().IsTodayChallenge())
      EventHelper::LogEvent("DC_Level_New_Suc");
    // The order of these checks sets their priority: the first one that returns true takes over,
    // and the effect panel is not opened from here.
    if (RateUsMgr::CheckAndShowRateUs(_gameMode)) return;
    if (DailyawardMgr::IsDailyAwardPanelPop_Home()) return;
    if (ShowInterstitialAdAndSkip()) return;
    // Changed only now because the steps above work from _gameMode; the effect panel gets the
    // daily variant of the win.
    if (_gameMode == MainGame::GameMode::Daily) result = GameResult::PassedDaily;
  }
  PanelHelper::ShowEffectPanel(result);
}

bool BaseGamePanel::ShowInterstitialAd(bool isWin) { return AdsHelper::S().ShowInterstitial(isWin ? "win" : "lost"); }

bool BaseGamePanel::ShowInterstitialAdAndSkip() {
  // In these cases the advertisement is still requested, but the answer is false whether or not it
  // appeared, so the result screen follows.
  if (_gameMode == MainGame::GameMode::Daily || ABTestMgr::S().GetABTestGroup("TEST_NoAds_Pop") != 2 ||
      SaveData::RemoveAds()) {
    ShowInterstitialAd(true);
    return false;
  }
  if (!ShowInterstitialAd(true)) return false;
  // Stored only after an interstitial was shown; returning true makes GameFinished stop before the
  // effect panel.
  CPlayerPrefs::SetString(Constants::KEY_NEED_SHOW_REMOVE_ADS, "1", true);
  return true;
}

bool BaseGamePanel::ShowRewardAd(int type) {
  // Remembered here because the event carries only the advertisement format, and
  // OnRewardEarnedEvent needs the type as well.
  _rewardType = type;
  // The answer may come after the screen has gone; the event then finds no listener.
  return AdsHelper::S().ShowRewardADS_Check_Replace(type, 0, [](bool reward, std::string adstype) {
    if (reward) ZorvFramework::EnumEventSystem::S().Send(GameEvent::RewardEarned, {std::any(std::move(adstype))});
  });
}

void BaseGamePanel::OnShowRewardCallback(bool reward, std::string adstype) {
  if (reward) ZorvFramework::EnumEventSystem::S().Send(GameEvent::RewardEarned, {std::any(std::move(adstype))});
}

void BaseGamePanel::OnRewardEarnedEvent(int, const ZorvFramework::EventParams& param) {
  // A reward reaches the hook only while a game is being played.
  if (gameState != GameState::Gaming || _leaving) return;
  std::string format = "rv";
  if (!param.empty()) {
    // any_cast needs the exact type, so a std::string and a plain C string are tried separately;
    // with neither, the format stays "rv".
    if (const auto* s = std::any_cast<std::string>(&param[0]))
      format = *s;
    else if (const auto* c = std::any_cast<const char*>(&param[0]))
      format = *c;
  }
  OnRewardEarned(_rewardType, format);
}

Kivra::CancelSource BaseGamePanel::GetCancellationTokenSource() {
  Kivra::CancelSource source;
  _cts.push_back(source);
  return source;
}

void BaseGamePanel::CancelAllTasks() {
  for (auto& source : _cts)
    if (!source.IsCancelled()) source.Cancel();
  _cts.clear();
}

// Relies on copies of a source sharing their cancelled state: the copy is cancelled, then every
// cancelled entry is dropped from the list.
void BaseGamePanel::CancelTask(Kivra::CancelSource cts) {
  if (!cts.IsCancelled()) cts.Cancel();
  std::erase_if(_cts, [](const Kivra::CancelSource& s) { return s.IsCancelled(); });
}

// The first call sets the flag and returns true; a repeated call finds it set and returns false.
bool BaseGamePanel::BeginLeaving() { return !std::exchange(_leaving, true); }

void BaseGamePanel::ToHome() {
  if (!BeginLeaving()) return;
  LeaveTo(_gameMode == MainGame::GameMode::Daily, false, 0.5f);
}

void BaseGamePanel::DailyWinToHome() {
  if (!BeginLeaving()) return;
  LeaveTo(_gameMode == MainGame::GameMode::Daily, true, 0);
}

// The next screen is opened before this one closes, and the wait keeps this one in place for a
// moment. ResetGame is awaited before closing so that a derived screen finishes clearing its game
// first.
Kivra::Task<> BaseGamePanel::LeaveTo(bool daily, bool dailyWin, float wait) {
  if (daily)
    PanelHelper::ShowDailyPanel(1, DailyMgr::S().Date(), dailyWin);
  else
    PanelHelper::ShowHomePanel();
  AdsHelper::S().HideBanner();
  if (wait > 0) co_await Kivra::Seconds(wait);
  co_await ResetGame();
  CloseSelfPanel();
}

Kivra::Task<> BaseGamePanel::ResetGame() { co_return; }

// Without a cached record the play figures are sent as zero, so the event keeps the same set of
// keys. The loop adds space3rate to space7rate.
void BaseGamePanel::LogGamePassedLevel() {
  const auto& record = LevelCacheMgr::S().GetLevelCache();
  const bool daily = _gameMode == MainGame::GameMode::Daily;
  EventParamMap args;
  args["seed"] = LevelCacheMgr::S().GetSeedIndex();
  args["coin"] = UserMgr::S().Coins();
  args["time"] = record ? record->time : 0.0f;
  args["undo"] = record ? record->undo : 0;
  args["solve"] = record ? record->solve : 0;
  args["shuffle"] = record ? record->shuffle : 0;
  args["revive_time"] = record ? record->revive : 0;
  args["real_level"] = daily ? DailyMgr::S().RealLevel() : LevelMgr::S()->RealLevel();
  args["spaceocyrate"] = record ? record->GetSpaceRate() : 0.0f;
  for (int n = 3; n <= 7; ++n) args[Kivra::Format("space{0}rate", n)] = record ? record->GetSpaceCountRate(n) : 0.0f;
  args["segmentation"] = SaveData::BaseColorCount();
  auto* cake = CakeChallenge_Handle::S();
  args["challenge"] = cake ? cake->CakeOpenNumber() : 0;
  args["Cnum"] = cake ? cake->UserLevelHaveCakeNumber : 0;
  args["Enum"] = SaveData::UserCakeNumberSum();
  EventHelper::LogEvent(daily ? "DC_Level_Win" : "Game_Level_Suc", args);
  // Reset after its value was copied into args, so the next level's count starts from zero.
  if (cake) cake->UserLevelHaveCakeNumber = 0;
  if (daily) return;
  // A normal level sends a second event with the same figures plus the user state.
  args["UserState"] = int(AppVersionMgr::S().State());
  EventHelper::LogEvent("Check_Game_Level_Suc", args);
}

}  // namespace MainGame
