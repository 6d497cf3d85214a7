#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

#include <algorithm>

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/NotificationNewMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/Components/Common/SceneBackground.h"
#include "GameScripts/UIModule/Components/Game/Bottom/GameBottom.h"
#include "GameScripts/UIModule/Components/Game/Bottom/PropTips.h"
#include "GameScripts/UIModule/Components/Game/Effects/EncourageWord.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/GameBoardPositionResolver.h"
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"
#include "GameScripts/UIModule/Components/Game/Level/CakeBanner.h"
#include "GameScripts/UIModule/Components/Game/Level/NormalLevel.h"
#include "GameScripts/UIModule/Components/Game/Level/PuzzleLevel.h"
#include "GameScripts/UIModule/Components/ItemIncentiveTip/ItemIncentiveTip_Handle.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "device/Notification/KivraNotification.h"

namespace MainGame {

ZORV_REGISTER_PANEL(GamePanel, 0, 0)
// The board's own tests drive a bare screen without its view: then nothing is bound.
void GamePanel::AutoUIInit() {
  if (!node()->Find("+Content")) return;
  ZorvFramework::BindUI<GamePanel>(*this, {{"+Background", &GamePanel::_background},
                                           {"+Background", &GamePanel::_scene},
                                           {"+LevelBg", &GamePanel::_levelBg},
                                           {"+Content/+TopBg", &GamePanel::_topBg},
                                           {"+Content/+TopBg/+TopLine", &GamePanel::_topLine},
                                           {"+Content/+TopLineTarget", &GamePanel::_topLineTarget},
                                           {"+Content", &GamePanel::_content},
                                           {"+Content/+Top/+Back", &GamePanel::_back},
                                           {"+Content/+Top/+Settings", &GamePanel::_settings},
                                           {"+Content/+Top/+Coins", &GamePanel::_coins},
                                           {"+Content/+Top/+Coins", &GamePanel::_coinsCanvas},
                                           {"+Content/+Top/+Coins/Count", &GamePanel::_coinsText},
                                           {"+Content/+Top/+Coins/Coin", &GamePanel::_coinIcon},
                                           {"+Content/+Bottom", &GamePanel::_bottom},
                                           {"+Content/+Top/+NormalLevel", &GamePanel::_normal},
                                           {"+Content/+Top/+CakeLevel", &GamePanel::_cake},
                                           {"+Content/+Top/+PuzzleLevel", &GamePanel::_puzzle},
                                           {"+Content/+Top/+DragonLevel_root", &GamePanel::_dragon},
                                           {"+Content/+Top/+DailyTitle", &GamePanel::_dailyTitle},
                                           {"+Content/+GameBoard", &GamePanel::_board},
                                           {"+Content/+GameBoard", &GamePanel::_resolver},
                                           {"+Content/+Encourage", &GamePanel::_encourage},
                                           {"+Guide", &GamePanel::_guide},
                                           {"+Tips", &GamePanel::_tips},
                                           {"+Content/+IncentiveTip", &GamePanel::_incentiveTip}});
}

namespace {
constexpr const char* kUndoUnlocked = "undo_unlocked";
constexpr const char* kShuffleUnlocked = "shuffle_unlocked";
constexpr const char* kSolveUnlocked = "solve_unlocked";
constexpr const char* kGuideFullShowed = "guide_full_showed";
constexpr const char* kShowedPushGuide = "user_showed_push_guide";
constexpr int kUndoPrice = 100, kSolvePrice = 200, kShufflePrice = 150;

bool Flag(const char* key) { return CPlayerPrefs::GetBool(key, false, true); }
ZorvFramework::EnumEventSystem& Bus() { return ZorvFramework::EnumEventSystem::S(); }
int RecordValue(int LevelCache::* field) {
  const auto& record = LevelCacheMgr::S().GetLevelCache();
  return record ? (*record).*field : 0;
}
EventParamMap SeedRetryTime() {
  EventParamMap args;
  args["seed"] = LevelCacheMgr::S().GetSeedIndex();
  args["retry"] = RecordValue(&LevelCache::retry);
  args["time"] = RecordValue(&LevelCache::backTime);
  return args;
}
}  // namespace

// ---- opening ----

void GamePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseGamePanel::OnPanelOpen(args);
  InitGame();
  InitTopLayout();
  InitView();
  DelayCreateGame();
  EventHelper::LogEvent("Game_Page_Show", SeedRetryTime());
  AudioHelper::S().PlayGameBGM();
}

void GamePanel::InitGame() {
  _entered = false;
  _gameCts = Kivra::CancelSource(GetCancellationTokenSource().Token());
  _level = LevelMgr::S()->UpdateGameLevel(GameMode());
  if (_guide) _guide->Init(this);
  if (_board) _board->Init(this);
  if (_tips) _tips->Init(this);
  if (_puzzle) _puzzle->Init(this);
  if (_encourage) _encourage->Reset();
  if (AudioControllerMgr* audio = AudioControllerMgr::S()) audio->Reset();
  if (_incentiveTip) _incentiveTip->Init(this);
  UpdatePropCounts();
}

void GamePanel::InitTopLayout() {
  if (_topBg) _topBg->sizeDelta = {1080, 418};
  if (_topLine && _topLineTarget) _topLine->SetPosition(_topLineTarget->position());
}

float GamePanel::GetBottomLocal() const {
  return ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 7 ? 58.0f : 218.0f;
}

void GamePanel::SetBottomY(float y) {
  if (_bottom && _bottom->rectTransform()) {
    Kivra::Vec2 p = _bottom->rectTransform()->anchoredPosition;
    _bottom->rectTransform()->anchoredPosition = {p.x, y};
  }
}

bool GamePanel::IsKeyLevel() const {
  return GameMode() == GameMode::Normal && LevelRandomRewardMgr::S().IsRandomRewardLevel(_level);
}

void GamePanel::ShowDailyTitle() {
  if (!_dailyTitle) return;
  const Kivra::DateTime& date = DailyMgr::S().Date();
  _dailyTitle->node()->SetActive(true);
  _dailyTitle->SetText(Kivra::Format("{0} {1}", DailyMgr::FormatMonthSortStr(date.Month()), date.Day()));
}

void GamePanel::InitHeaders() {
  if (_cake) _cake->InitView(_level, false);
  if (_normal) _normal->InitView(_level, false);
  if (_dragon) _dragon->InitView(_level, false);
  if (_puzzle) _puzzle->InitView(_level);
}

void GamePanel::InitView() {
  if (_content) _content->alpha = 0;
  if (_guide) _guide->HideGuide();
  auto show = [](auto& ref, bool on) {
    if (ref) ref->node()->SetActive(on);
  };
  if (GameMode() == GameMode::Daily) {
    show(_cake, false);
    show(_normal, false);
    show(_puzzle, false);
    ShowDailyTitle();
    if (_scene) {
      _scene->UpdateDailyMode();
      _scene->node()->SetActive(true);
    }
    show(_levelBg, false);
    SetBottomY(GetBottomLocal());
  } else {
    show(_dailyTitle, false);
    show(_normal, true);
    show(_cake, false);
    show(_puzzle, false);
    InitHeaders();
  }
  if (_bottom) {
    _bottom->OnUndoClick.Add(this, &GamePanel::OnUndoClick);
    _bottom->OnSolveClick.Add(this, &GamePanel::OnSolveClick);
    _bottom->OnShuffleClick.Add(this, &GamePanel::OnShuffleClick);
    _bottom->Init();
  }
  UpdateButtons();
  if (_tips) _tips->StartLooperTips();
  UpdateGameView(false);
}

void GamePanel::UpdateButtons() {
  const bool daily = GameMode() == GameMode::Daily;
  if (_back) _back->node()->SetActive(daily || _level != 1);
  if (_settings) _settings->node()->SetActive(daily || (_level != 1 && _level != 2));
}

Kivra::Task<> GamePanel::DelayCreateGame() {
  Kivra::CancelToken token = GetCancellationTokenSource().Token();
  if (group) {
    group->alpha = 0;
    Kivra::Tween::Fade(group.Get(), 1.0f, 0.5f).SetToken(token);
  }
  co_await Kivra::Seconds(0.3f);
  if (token.IsCancelled()) co_return;
  CreateGame();
  co_await Kivra::Seconds(0.2f);
  if (token.IsCancelled()) co_return;
  _entered = true;
}

void GamePanel::CreateGame() {
  if (IsLeaving()) return;
  _gameCts.Renew();
  _won = false;
  _rewardClaimed = false;
  UpdatePropCounts();
  if (_encourage) _encourage->Reset();
  if (AudioControllerMgr* audio = AudioControllerMgr::S()) audio->Reset();
  ResetKeyHeader();
  if (!_board) return;
  _board->UpdateTouchGuide(nullptr);
  _board->InitLevelInfo();
  if (_resolver) _resolver->UpdateGameBoard(IsKeyLevel());
  _board->CreateGame();
  if (_content) Kivra::Tween::Fade(_content.Get(), 1.0f, 0.2f);
  if (_puzzle) _puzzle->DoShowAnim();
  EventHelper::LogNetState();
  if (GameMode() == GameMode::Normal) {
    InitHeaders();
    if (_tips) _tips->UpdatePropOpened(_level);
  }
  AdsHelper::S().ShowBanner();
  UpdateGameView(true);
  if (NotificationNewMgr* notifications = NotificationNewMgr::S()) notifications->ShowOverlayPermission(_level);
}

void GamePanel::UpdateGameView(bool lastCreateGame) {
  InitTopLayout();
  if (GameMode() == GameMode::Daily) {
    if (_resolver) _resolver->UpdateGameBoard(false);
    return;
  }
  CakeChallenge_Handle* cakes = CakeChallenge_Handle::S();
  const bool cake = cakes && cakes->CheckStartCakeState();
  const bool firstCake = std::exchange(CakeChallenge_Handle::FristOpenCake, false);
  auto show = [](auto& ref, bool on) {
    if (ref) ref->node()->SetActive(on);
  };
  LevelRandomRewardMgr& boxes = LevelRandomRewardMgr::S();
  if (IsKeyLevel()) {
    show(_levelBg, true);
    show(_scene, false);
    if (_resolver) _resolver->UpdateGameBoard(true);
    show(_puzzle, true);
    show(_normal, false);
    show(_dragon, false);
    show(_cake, cake);
    SetBottomY(32);
    if (_puzzle && boxes.Info()) _puzzle->UpdateInfo(*boxes.Info(), lastCreateGame);
    if (cake && _cake) {
      _cake->InitView(_level, true);
      _cake->UpdatePosition(true);
    }
    if (boxes.NeedGuide()) {
      UpdateGameState(GameState::Guide);
      if (_guide) _guide->KeyGuide(firstCake && cake);
    } else if (firstCake && cake && _guide) {
      _guide->CakeGuide();
    }
    boxes.ShowedGuide();
    AdsHelper::S().HideBanner();
    if (_puzzle) _puzzle->StartGame();
    return;
  }
  show(_levelBg, false);
  show(_scene, true);
  if (_resolver) _resolver->UpdateGameBoard(false);
  show(_puzzle, false);
  show(_dragon, false);
  SetBottomY(GetBottomLocal());
  show(_normal, !cake);
  show(_cake, cake);
  if (cake && _cake) {
    _cake->InitView(_level, false);
    _cake->UpdatePosition(false);
    if (firstCake && _guide) _guide->CakeGuide();
  }
}

// ---- events ----

void GamePanel::InitEvents() {
  ZorvFramework::EnumEventSystem& bus = Bus();
  using ZorvFramework::OnEvent;
  if (_back) _back->AddListener(this, &GamePanel::OnBackClick);
  if (_settings) _settings->AddListener(this, &GamePanel::OnSettingsClick);
  if (_coins) _coins->AddListener(this, &GamePanel::OnCoinsViewClick);
  if (_tips) _tips->OnTipsProp.Add(this, &GamePanel::OnTipsProp);
  bus.Register(GameEvent::GameFailed, OnEvent(this, &GamePanel::OnGameFailed));
  bus.Register(GameEvent::ReviveGame, OnEvent(this, &GamePanel::OnReviveGame));
  bus.Register(GameEvent::ToHome, OnEvent(this, &GamePanel::OnToHome));
  bus.Register(GameEvent::PlayNext, OnEvent(this, &GamePanel::OnPlayNext));
  bus.Register(GameEvent::PassedPuzzle, OnEvent(this, &GamePanel::OnPassedPuzzle));
  bus.Register(GameEvent::DebugChangeLevel, OnEvent(this, &GamePanel::OnDebugChangeLevel));
  bus.Register(GameEvent::CoinsUpdate, OnEvent(this, &GamePanel::OnCoinsUpdate));
  bus.Register(ZorvFramework::EngineEventID::OnLanguageChange, OnEvent(this, &GamePanel::OnLanguageChange));
  bus.Register(GameEvent::DialogClosed, OnEvent(this, &GamePanel::OnDialogClosed));
  bus.Register(GameEvent::UserClickCakeGameCard, OnEvent(this, &GamePanel::OnUserClickCakeGameCard));
  bus.Register(GameEvent::ResurrectionHandle, OnEvent(this, &GamePanel::OnResurrectionHandle));
  bus.Register(GameEvent::DailyContinue, OnEvent(this, &GamePanel::OnDailyContinue));
  bus.Register(GameEvent::ReceiveLevelRandomReward, OnEvent(this, &GamePanel::OnReceiveLevelRandomReward));
  bus.Register(GameEvent::KeyTileGuideEnd, OnEvent(this, &GamePanel::OnKeyTileGuideEnd));
  bus.Register(GameEvent::AddCardsCountState, OnEvent(this, &GamePanel::OnAddCardsCountState));
  ZorvFramework::AppConfig* config = ZorvFramework::AppConfig::S();
  if (config && config->debugToolMode == ZorvFramework::DebugTool_MODE::Open)
    bus.Register(GameEvent::PassedLevel, OnEvent(this, &GamePanel::OnPassedLevelDebug));
}

void GamePanel::RemoveEvents() {
  ZorvFramework::EnumEventSystem& bus = Bus();
  using ZorvFramework::OnEvent;
  bus.UnRegister(GameEvent::GameFailed, OnEvent(this, &GamePanel::OnGameFailed));
  bus.UnRegister(GameEvent::ReviveGame, OnEvent(this, &GamePanel::OnReviveGame));
  bus.UnRegister(GameEvent::ToHome, OnEvent(this, &GamePanel::OnToHome));
  bus.UnRegister(GameEvent::PlayNext, OnEvent(this, &GamePanel::OnPlayNext));
  bus.UnRegister(GameEvent::PassedPuzzle, OnEvent(this, &GamePanel::OnPassedPuzzle));
  bus.UnRegister(GameEvent::DebugChangeLevel, OnEvent(this, &GamePanel::OnDebugChangeLevel));
  bus.UnRegister(GameEvent::CoinsUpdate, OnEvent(this, &GamePanel::OnCoinsUpdate));
  bus.UnRegister(ZorvFramework::EngineEventID::OnLanguageChange, OnEvent(this, &GamePanel::OnLanguageChange));
  bus.UnRegister(GameEvent::DialogClosed, OnEvent(this, &GamePanel::OnDialogClosed));
  bus.UnRegister(GameEvent::UserClickCakeGameCard, OnEvent(this, &GamePanel::OnUserClickCakeGameCard));
  bus.UnRegister(GameEvent::ResurrectionHandle, OnEvent(this, &GamePanel::OnResurrectionHandle));
  bus.UnRegister(GameEvent::DailyContinue, OnEvent(this, &GamePanel::OnDailyContinue));
  bus.UnRegister(GameEvent::ReceiveLevelRandomReward, OnEvent(this, &GamePanel::OnReceiveLevelRandomReward));
  bus.UnRegister(GameEvent::KeyTileGuideEnd, OnEvent(this, &GamePanel::OnKeyTileGuideEnd));
  bus.UnRegister(GameEvent::AddCardsCountState, OnEvent(this, &GamePanel::OnAddCardsCountState));
  bus.UnRegister(GameEvent::PassedLevel, OnEvent(this, &GamePanel::OnPassedLevelDebug));
}

void GamePanel::OnGameFailed(int, const ZorvFramework::EventParams&) {
  if (!IsLeaving()) GameFailedSequence();
}

Kivra::Task<> GamePanel::GameFailedSequence() {
  Kivra::CancelToken token = GetCancellationTokenSource().Token();
  LevelCacheMgr& progress = LevelCacheMgr::S();
  progress.UpdateFailed();
  LevelMgr::S()->RecordLevelFailed(LevelMgr::S()->Level(), GameMode());
  const bool daily = GameMode() == GameMode::Daily;
  if (!daily) {
    const auto& record = progress.GetLevelCache();
    EventParamMap args;
    args["seed"] = progress.GetSeedIndex();
    args["coin"] = UserMgr::S().Coins();
    args["time"] = record ? record->time : 0.0f;
    args["step"] = RecordValue(&LevelCache::step);
    args["undo"] = RecordValue(&LevelCache::undo);
    args["solve"] = RecordValue(&LevelCache::solve);
    args["shuffle"] = RecordValue(&LevelCache::shuffle);
    args["revive_time"] = RecordValue(&LevelCache::revive);
    args["Death_Count"] = RecordValue(&LevelCache::failed);
    args["real_level"] = LevelMgr::S()->RealLevel();
    args["spaceocyrate"] = record ? record->GetSpaceRate() : 0.0f;
    for (int n = 3; n <= 7; ++n) args[Kivra::Format("space{0}rate", n)] = record ? record->GetSpaceCountRate(n) : 0.0f;
    args["segmentation"] = SaveData::BaseColorCount();
    CakeChallenge_Handle* cake = CakeChallenge_Handle::S();
    args["challenge"] = cake ? cake->CakeOpenNumber() : 0;
    EventHelper::LogEvent("Game_Level_Fail", args);
  }
  UserData::First_FailEvent();
  if (UserData::GetTEST_First_FailState()) ShowInterstitialAd(false);
  if (daily && DailyMgr::S().CheckAndUpdateDaily()) {
    // Past midnight the new day's level is played, in the new day's record.
    PanelHelper::ShowMessage(ZorvFramework::I18NMgr::GetCurStr(std::string_view("DC_Update")), 2.5f);
    _level = LevelMgr::S()->UpdateGameLevel(GameMode());
    progress.InitDailyLevelCache(DailyMgr::S().Date(), DailyMgr::S().RealLevel());
  } else {
    progress.UpdateRetry();
  }
  if (_puzzle) _puzzle->DoHideAnim();
  if (_content) co_await Kivra::Tween::Fade(_content.Get(), 0.0f, 0.25f).SetToken(token);
  if (token.IsCancelled() || IsLeaving()) co_return;
  if (daily) {
    ShowDailyTitle();
    if (_scene) _scene->UpdateDailyMode();
  }
  if (CakeChallenge_Handle* cake = CakeChallenge_Handle::S()) cake->GameFail();
  if (_board) _board->Cards_Failed_Handel();
  CreateGame();
  if (VictoryBasketMgr* basket = VictoryBasketMgr::S()) basket->ResertVictoryBasketCount();
}

void GamePanel::OnReviveGame(int, const ZorvFramework::EventParams&) {
  if (IsLeaving() || !_board) return;
  _board->ReviewGame();
  LevelCacheMgr::S().ReviveGame();
  AdsHelper::S().ShowBanner();
}

void GamePanel::OnToHome(int, const ZorvFramework::EventParams&) { ToHome(); }
void GamePanel::OnPassedPuzzle(int, const ZorvFramework::EventParams&) { ToHome(); }
void GamePanel::OnDailyContinue(int, const ZorvFramework::EventParams&) { DailyWinToHome(); }

void GamePanel::OnPlayNext(int, const ZorvFramework::EventParams&) {
  if (IsLeaving()) return;
  _level = LevelMgr::S()->UpdateGameLevel(GameMode());
  NextLevel();
}

void GamePanel::OnDebugChangeLevel(int, const ZorvFramework::EventParams&) {
  if (IsLeaving()) return;
  _level = LevelMgr::S()->Level();
  NextLevel();
}

void GamePanel::NextLevel() {
  InitHeaders();
  UpdateButtons();
  CreateGame();
}

void GamePanel::OnCoinsUpdate(int, const ZorvFramework::EventParams&) {
  if (_coinsText) _coinsText->SetText(Kivra::Format("{0}", UserMgr::S().Coins()));
  UpdateProps();
}

void GamePanel::OnLanguageChange(int, const ZorvFramework::EventParams&) {
  if (_puzzle) _puzzle->UpdateLanguage();
}

void GamePanel::OnDialogClosed(int, const ZorvFramework::EventParams&) {
  if (!IsLeaving()) AdsHelper::S().ShowBanner();
}

void GamePanel::OnUserClickCakeGameCard(int, const ZorvFramework::EventParams& args) {
  const auto scale = ZorvFramework::EventArg<float>(args, 0, 1.0f);
  const auto pos = ZorvFramework::EventArg<Kivra::Vec3>(args, 1, Kivra::Vec3(0));
  SaveData::SetUserCakeNumber(SaveData::UserCakeNumber() + 1);
  if (cakeAnim && _cake && _cake->cake) {
    Kivra::Own<Kivra::Node> flight = cakeAnim->Instantiate(node());
    if (CakeAnim* anim = flight ? flight->GetComponent<CakeAnim>() : nullptr)
      anim->Init(scale, pos, _cake->cake->position());
  }
  CakeCountLater();
}

Kivra::Task<> GamePanel::CakeCountLater() {
  Kivra::CancelToken token = _gameCts.Token();
  co_await Kivra::Seconds(0.95f);
  if (token.IsCancelled()) co_return;
  if (_cake) _cake->UpdateCakeNumber();
}

void GamePanel::OnResurrectionHandle(int, const ZorvFramework::EventParams& args) {
  if (args.empty()) return;
  const int value = ZorvFramework::EventArg<int>(args, 0, -1);
  if (value != 0 && value != 1) return;
  _coinsRaised = value == 0;
  OnSortingLayerUpdate();
}

void GamePanel::OnSortingLayerUpdate() {
  // Orders are the panel's own: the dialogs opened over it sit a step of 10 above.
  if (_coinsCanvas) _coinsCanvas->sortingOrder = sortOrder() + (_coinsRaised ? 101 : 5);
}

void GamePanel::OnReceiveLevelRandomReward(int, const ZorvFramework::EventParams& args) {
  // A box opens once, over a won board only.
  if (IsLeaving() || std::exchange(_rewardClaimed, true)) return;
  const auto pos = ZorvFramework::EventArg<Kivra::Vec3>(args, 0, Kivra::Vec3(0));
  if (_puzzle) _puzzle->ShowRewardAnim();
  PanelHelper::ShowGameReward(RewardType::Coins, _coinIcon.Get(), pos, true);
  if (gameState == GameState::Finished && _won) PassAfterReward();
}

Kivra::Task<> GamePanel::PassAfterReward() {
  Kivra::CancelToken token = _gameCts.Token();
  co_await Kivra::Seconds(0.5f);
  if (token.IsCancelled()) co_return;
  ShowGamePassed();
}

void GamePanel::OnKeyTileGuideEnd(int, const ZorvFramework::EventParams&) {
  if (_board) _board->ShowKeyTile();
  KeyTileShown();
}

Kivra::Task<> GamePanel::KeyTileShown() {
  Kivra::CancelToken token = _gameCts.Token();
  co_await Kivra::Seconds(1);
  // Only the key guide's own wait ends here; a board that moved on keeps its state.
  if (!token.IsCancelled() && gameState == GameState::Guide) UpdateGameState(GameState::Gaming);
}

void GamePanel::OnAddCardsCountState(int, const ZorvFramework::EventParams&) {
  if (_board) _board->Cards_AddCount();
}

void GamePanel::OnPassedLevelDebug(int, const ZorvFramework::EventParams&) {
  if (IsLeaving()) return;
  UpdateGameState(GameState::Finished);
  UpdateNextLevel();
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

// ---- the finish ----

void GamePanel::UpdateNextLevel() {
  if (GameMode() == GameMode::Normal) LevelMgr::S()->UpdateAndLoadNextData();
}

void GamePanel::ShowGamePassed() {
  // Only a won board is passed: a late call from the game before must not end this one.
  if (IsLeaving() || gameState != GameState::Finished || (_board && _board->CheckHasTile())) return;
  _won = true;
  ShowGamePassedTask();
}

Kivra::Task<> GamePanel::ShowGamePassedTask() {
  // The level box of a normal level opens before the result; a daily win never waits for it.
  if (GameMode() == GameMode::Normal) {
    ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
    const bool boxOpen = ui && ui->FindPanel(ZorvFramework::UIDataTable::StringHash(PuzzleLevel::RewardPanelName));
    if ((_puzzle && _puzzle->NeedShowReward()) || boxOpen || LevelRandomRewardMgr::S().IsNeedShowReward(_level)) {
      co_return;
    }
  }
  Kivra::CancelToken token = _gameCts.Token();
  if (_content) Kivra::Tween::Fade(_content.Get(), 0.0f, 0.25f).SetToken(token);
  if (_puzzle) _puzzle->DoHideAnim();
  co_await Kivra::Seconds(0.3f);
  if (token.IsCancelled() || IsLeaving()) co_return;
  GameFinished(GameResult::PassedLevel);
}

// ---- buttons ----

void GamePanel::OnBackClick() {
  if (!_entered || IsLeaving() || (_board && _board->IsPlayingAnim())) return;
  ToHome();
  LevelCacheMgr::S().UpdateBackTime();
  EventHelper::LogEvent("Game_Page_Return", SeedRetryTime());
}

ZorvFramework::BackKeyCodeResult GamePanel::OnBackKeyDown() {
  OnBackClick();
  return ZorvFramework::BackKeyCodeResult::PROCESS_AND_BLOCK;
}

void GamePanel::OpenByName(const char* panel, ZorvFramework::UIArgs args) {
  if (ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S())
    ui->OpenPanel(ZorvFramework::UIDataTable::StringHash(panel), std::move(args));
}

void GamePanel::OnSettingsClick() {
  if (!_entered || IsLeaving()) return;
  AdsHelper::S().HideBanner();
  OpenByName("SettingsPanel", ZorvFramework::UIArgs{2});
}

void GamePanel::OnCoinsViewClick() {
  if (!_entered || IsLeaving()) return;
  AdsHelper::S().HideBanner();
  OpenByName("ShopPanel");
}

Kivra::Task<> GamePanel::ResetGame() {
  co_await Kivra::NextFrame();
  if (_board) co_await _board->DoCloseGame();
  co_await Kivra::NextFrame();
}

// ---- props ----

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

void GamePanel::LogPropUseEvent(const std::string& prop, const std::string& way) {
  EventParamMap args;
  args["Seed"] = LevelCacheMgr::S().GetSeedIndex();
  args["Retry"] = RecordValue(&LevelCache::retry);
  args["Step"] = _board ? _board->StepCount() : 0;
  args["type"] = prop;
  args["way"] = way;
  EventHelper::LogEvent("Prop_Use", args);
}

bool GamePanel::PayProp(int freeLevel, int& owned, void (*store)(int32_t), int price, int placement, const char* prop) {
  if (_level == freeLevel) {
    LogPropUseEvent(prop, "free");
    return true;
  }
  if (owned > 0) {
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
  if (!ShowRewardAd(placement))
    PanelHelper::ShowMessage(ZorvFramework::I18NMgr::GetCurStr(std::string_view("ads_failed")), 2.5f);
  return false;
}

void GamePanel::OnUndoClick() {
  if (!_entered || IsLeaving()) return;
  if (_guide) _guide->HideGuide();
  if (gameState != GameState::Gaming || !_board || _board->IsPlayingAnim() || !_board->CanUndo()) return;
  if (PayProp(UndoFreeLevel, _undo, &SaveData::SetBackCount, kUndoPrice, 1, "undo")) {
    UseUndo();
    UpdateProps();
  }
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
    daily = "nshuffle";
  } else if (type == 2) {
    UseSolve();
    prop = daily = "solve";
  } else {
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

Kivra::Vec3 GamePanel::GetSolvePosition() { return _bottom ? _bottom->GetSolvePosition() : Kivra::Vec3(0); }

// ---- guides and the board's callbacks ----

void GamePanel::ShowGameGuide() {
  if (!_guide || !_board || !_bottom) return;
  if (_level == 1 || _level == 2) {
    CardList cards = _board->GetTouchGuideCards(_level);
    if (!cards.empty()) {
      _guide->ShowTouchGuide(_level, cards);
      UpdateTouchGuide();
    }
  } else if (_level == ShuffleFreeLevel) {
    _guide->ShowShuffleGuide(_bottom->GetShuffle());
  } else if (_level == SolveFreeLevel) {
    _guide->ShowSolveGuide(_bottom->GetSolve());
  }
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TestPushCoin) > 1 && LevelMgr::S()->Level() == 16 &&
      !Tarvo::Notification::NotificationUtilities::HasNotificationPermission() && !Flag(kShowedPushGuide)) {
    CPlayerPrefs::SetBool(kShowedPushGuide, true, true);
    OpenByName("PushGuidePanel");
  }
}

void GamePanel::CheckGuide() {
  if (_level == UndoFreeLevel && _guide && _bottom) _guide->ShowBackGuide(_bottom->GetUndo());
}

void GamePanel::UpdateTouchGuide() {
  if (_level > 2 || !_guide) return;
  const auto current = _guide->CurrentGuide();
  if (current != GameGuide::GuideType::Level1 && current != GameGuide::GuideType::Level2) return;
  // A wait that dies with the screen.
  struct Step {
    static Kivra::Task<> Run(Kivra::Ref<GamePanel> panel, Kivra::CancelToken token) {
      co_await Kivra::Seconds(0.2f);
      if (token.IsCancelled() || !panel) co_return;
      GameGuide* guide = panel->Guide();
      GameBoard* board = panel->Board();
      if (!guide || !board) co_return;
      GameCard* card = guide->UpdateTouchGuide();
      board->UpdateTouchGuide(card);
      if (!card) {
        guide->HideGuide();
        EventHelper::LogEvent(panel->Level() == 1 ? "Guide_First_End" : "Guide_Second_End");
      }
    }
  };
  Step::Run(Kivra::Ref<GamePanel>(this), GetCancellationTokenSource().Token());
}

void GamePanel::UpdateTouchGuideHand() {
  if ((_level == 1 || _level == 2) && _guide) _guide->UpdateTouchGuideHand();
}

void GamePanel::ShowFullGuide(Kivra::Node* holder) {
  if (_level > 2) {
    if (Flag(kGuideFullShowed)) return;
    CPlayerPrefs::SetBool(kGuideFullShowed, true, true);
    if (_guide) _guide->ShowFullGuide(holder);
  }
  EventHelper::LogEvent("Guide_Tips_Show", "level", Kivra::Value(_level));
}

void GamePanel::NewShowFullGuide(Kivra::Node* holder, int type) {
  if (_level > 2) {
    if (Flag(kGuideFullShowed)) return;
    CPlayerPrefs::SetBool(kGuideFullShowed, true, true);
    if (_guide) _guide->NewShowFullGuide(holder, type);
  }
  EventHelper::LogEvent("Guide_Tips_Show", "level", Kivra::Value(_level));
}

void GamePanel::HandleEncourageWord() {
  if (_encourage) _encourage->HandleEncourageWord();
}

void GamePanel::RecordKeyTiles(int count) {
  if (_puzzle && IsKeyLevel()) _puzzle->RecordKeys(count);
}

void GamePanel::HandleMergeKeyTile(Kivra::Vec3 worldPos, int count, bool solve) {
  if (_puzzle && IsKeyLevel()) _puzzle->PlayAddKeysAnim(worldPos, count, solve);
}

void GamePanel::ResetKeyHeader() {
  if (_puzzle) _puzzle->ResetFlags();
}

}  // namespace MainGame
