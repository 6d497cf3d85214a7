// The game screen: a lost board's fresh attempt, the revive, the win and the next level.
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

#include <utility>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Format.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Common/SceneBackground.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/Level/PuzzleLevel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.Internal.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using namespace gamepanel;

// Carries a finished board to what follows it. A loss is recorded and logged, the old view fades
// out and CreateGame builds a fresh attempt, while a revive goes on with the same board. A win
// goes through ShowGamePassed to ShowGamePassedTask, which stops if a level box is still to be
// opened; receiving the box's reward then starts the pass again. _won and _rewardClaimed link
// these steps, and CreateGame clears both. The loss waits on the panel's token, the win on the
// token of its own game.
void GamePanel::OnGameFailed(int, const ZorvFramework::EventParams&) {
  if (!IsLeaving()) GameFailedSequence();
}

Kivra::Task<> GamePanel::GameFailedSequence() {
  Kivra::CancelToken token = GetCancellationTokenSource().Token();
  LevelCacheMgr& progress = LevelCacheMgr::S();
  // The failure goes into the record before the event below reads its figures.
  progress.UpdateFailed();
  LevelMgr::S()->RecordLevelFailed(LevelMgr::S()->Level(), GameMode());
  const bool daily = GameMode() == GameMode::Daily;
  // Daily attempts send no Game_Level_Fail.
  if (!daily) {
    const auto& record = progress.GetLevelCache();
    EventParamMap args;
    args["seed"] = progress.GetSeedIndex();
    args["coin"] = UserMgr::S().Coins();
    // The float figures are read directly, since RecordValue takes int fields only.
    args["time"] = record ? record->time : 0.0f;
    args["step"] = RecordValue(&LevelCache::step);
    args["undo"] = RecordValue(&LevelCache::undo);
    args["solve"] = RecordValue(&LevelCache::solve);
    args["shuffle"] = RecordValue(&LevelCache::shuffle);
    args["revive_time"] = RecordValue(&LevelCache::revive);
    args["Death_Count"] = RecordValue(&LevelCache::failed);
    args["real_level"] = LevelMgr::S()->RealLevel();
    args["spaceocyrate"] = record ? record->GetSpaceRate() : 0.0f;
    // Gives five keys, space3rate to space7rate.
    for (int n = 3; n <= 7; ++n) args[Kivra::Format("space{0}rate", n)] = record ? record->GetSpaceCountRate(n) : 0.0f;
    args["segmentation"] = SaveData::BaseColorCount();
    CakeChallenge_Handle* cake = CakeChallenge_Handle::S();
    args["challenge"] = cake ? cake->CakeOpenNumber() : 0;
    EventHelper::LogEvent("Game_Level_Fail", args);
  }
  UserData::First_FailEvent();
  if (UserData::GetTEST_First_FailState()) ShowInterstitialAd(false);
  // The daily check runs first, so a normal level never touches the daily date.
  if (daily && DailyMgr::S().CheckAndUpdateDaily()) {
    // Past midnight the new day's level is played, in the new day's record.
    PanelHelper::ShowMessage(ZorvFramework::I18NMgr::GetCurStr(std::string_view("DC_Update")), 2.5f);
    _level = LevelMgr::S()->UpdateGameLevel(GameMode());
    progress.InitDailyLevelCache(DailyMgr::S().Date(), DailyMgr::S().RealLevel());
  } else {
    // The same level is played again and counted as a retry; a new day starts from its own record
    // instead.
    progress.UpdateRetry();
  }
  if (_puzzle) _puzzle->DoHideAnim();
  if (_content) co_await Kivra::Tween::Fade(_content.Get(), 0.0f, 0.25f).SetToken(token);
  // The panel may have been closed or begun to leave during the fade, and then no new game must be
  // built.
  if (token.IsCancelled() || IsLeaving()) co_return;
  if (daily) {
    ShowDailyTitle();
    if (_scene) _scene->UpdateDailyMode();
  }
  if (CakeChallenge_Handle* cake = CakeChallenge_Handle::S()) cake->GameFail();
  // The board deals with the lost cards before CreateGame replaces them.
  if (_board) _board->Cards_Failed_Handel();
  CreateGame();
  if (VictoryBasketMgr* basket = VictoryBasketMgr::S()) basket->ResertVictoryBasketCount();
}

// Doesn't go through CreateGame, so the game's token, prop counts and reward flag stay as they
// were.
void GamePanel::OnReviveGame(int, const ZorvFramework::EventParams&) {
  if (IsLeaving() || !_board) return;
  _board->ReviewGame();
  LevelCacheMgr::S().ReviveGame();
  AdsHelper::S().ShowBanner();
}

void GamePanel::OnPlayNext(int, const ZorvFramework::EventParams&) {
  if (IsLeaving()) return;
  // _level must change first, because the headers, buttons and game in NextLevel are all built
  // from it.
  _level = LevelMgr::S()->UpdateGameLevel(GameMode());
  NextLevel();
}

void GamePanel::NextLevel() {
  InitHeaders();
  // The buttons depend on the level: going from 2 to 3, for example, brings in the settings
  // button.
  UpdateButtons();
  CreateGame();
}

void GamePanel::OnReceiveLevelRandomReward(int, const ZorvFramework::EventParams& args) {
  // A box opens once, over a won board only.
  if (IsLeaving() || std::exchange(_rewardClaimed, true)) return;
  const auto pos = ZorvFramework::EventArg<Kivra::Vec3>(args, 0, Kivra::Vec3(0));
  if (_puzzle) _puzzle->ShowRewardAnim();
  PanelHelper::ShowGameReward(RewardType::Coins, _coinIcon.Get(), pos, true);
  // Only a win that stopped at the box is resumed here. If the board isn't won yet, ShowGamePassed
  // will come in its own time.
  if (gameState == GameState::Finished && _won) PassAfterReward();
}

Kivra::Task<> GamePanel::PassAfterReward() {
  // Taken before the wait, so it belongs to this game even if CreateGame renews _gameCts
  // meanwhile.
  Kivra::CancelToken token = _gameCts.Token();
  co_await Kivra::Seconds(0.5f);
  if (token.IsCancelled()) co_return;
  ShowGamePassed();
}

// Does the bookkeeping of a win by hand, then calls ShowGamePassedTask directly, since
// ShowGamePassed refuses a board that still has tiles.
void GamePanel::OnPassedLevelDebug(int, const ZorvFramework::EventParams&) {
  if (IsLeaving()) return;
  UpdateGameState(GameState::Finished);
  UpdateNextLevel();
  // Logged before the level record is cleaned on the next line.
  LogGamePassedLevel();
  LevelCacheMgr::S().CleanLevelCache(GameMode());
  if (GameMode() == GameMode::Daily) {
    DailyMgr::S().CleanLastDailyDate();
    DailyMgr::S().UpdateDailyPassed();
  }
  LevelRandomRewardMgr::S().UpdatePassedLevel();
  // Passed with its tiles still on the board.
  _won = true;
  ShowGamePassedTask();
}

// Only normal play moves on to the next level's data; a daily win leaves that progress alone.
void GamePanel::UpdateNextLevel() {
  if (GameMode() == GameMode::Normal) LevelMgr::S()->UpdateAndLoadNextData();
}

void GamePanel::ShowGamePassed() {
  // Only a won board is passed: a late call from the game before must not end this one.
  if (IsLeaving() || gameState != GameState::Finished || (_board && _board->CheckHasTile())) return;
  // Set before the task checks for a box, so that the reward's arrival can tell that a win is
  // waiting.
  _won = true;
  ShowGamePassedTask();
}

Kivra::Task<> GamePanel::ShowGamePassedTask() {
  // The level box of a normal level opens before the result; a daily win never waits for it.
  if (GameMode() == GameMode::Normal) {
    ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
    const bool boxOpen = ui && ui->FindPanel(ZorvFramework::UIDataTable::StringHash(PuzzleLevel::RewardPanelName));
    // Any one of these holds the result back: the header still owes its reward, the reward panel
    // is open, or the level's box is due. The task simply ends here, and
    // OnReceiveLevelRandomReward starts it again.
    if ((_puzzle && _puzzle->NeedShowReward()) || boxOpen || LevelRandomRewardMgr::S().IsNeedShowReward(_level)) {
      co_return;
    }
  }
  // The result screens open with this sound: it decodes on the workers meanwhile.
  Kivra::Assets::Get().Prefetch("level_passed");
  Kivra::CancelToken token = _gameCts.Token();
  if (_content) Kivra::Tween::Fade(_content.Get(), 0.0f, 0.25f).SetToken(token);
  if (_puzzle) _puzzle->DoHideAnim();
  // The fade above isn't awaited; this wait of 0.3 s outlasts its 0.25 s, so the content is gone
  // before the result opens.
  co_await Kivra::Seconds(0.3f);
  if (token.IsCancelled() || IsLeaving()) co_return;
  GameFinished(GameResult::PassedLevel);
  if (GameMode() == GameMode::Normal) PrefetchLevelBackground();
}

}  // namespace MainGame
