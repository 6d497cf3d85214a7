// The game screen: its opening, its view of each game, and its top buttons.
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

#include <utility>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/NotificationNewMgr.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Common/SceneBackground.h"
#include "GameScripts/UIModule/Components/Game/Bottom/GameBottom.h"
#include "GameScripts/UIModule/Components/Game/Bottom/PropTips.h"
#include "GameScripts/UIModule/Components/Game/Effects/EncourageWord.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/GameBoardPositionResolver.h"
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"
#include "GameScripts/UIModule/Components/Game/Level/NormalLevel.h"
#include "GameScripts/UIModule/Components/Game/Level/PuzzleLevel.h"
#include "GameScripts/UIModule/Components/ItemIncentiveTip/ItemIncentiveTip_Handle.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.Internal.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/DateText.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using namespace gamepanel;
using ZorvFramework::Show;

// Opens the game screen, builds each game on it and arranges the view for daily, key and ordinary
// levels. Opening sets the state and the level first, then the view, and DelayCreateGame builds
// the first game after a short wait. CreateGame is the common path for that first game, a retry
// after a loss and the next level: it renews the game's token, clears the per-game flags, fills
// the board and calls UpdateGameView. _entered holds back the buttons until the opening is over.
// Bound members may be null, so they are tested before use.
ZORV_REGISTER_PANEL(GamePanel, 0, 0)

// The board's own tests drive a bare screen without its view: then nothing is bound.
void GamePanel::AutoUIInit() {
  if (!node()->Find("+Content")) return;
  // A path listed twice binds two members to the same node: +GameBoard, for example, gives both
  // _board and _resolver.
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

void GamePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseGamePanel::OnPanelOpen(args);
  // InitGame must come before InitView, which chooses headers, buttons and layout by the _level
  // set there.
  InitGame();
  InitTopLayout();
  InitView();
  // Returns at its first wait, so the event and the music below start before the board is built.
  DelayCreateGame();
  EventHelper::LogEvent("Game_Page_Show", SeedRetryTime());
  AudioHelper::S().PlayGameBGM();
}

void GamePanel::InitGame() {
  _entered = false;
  // Derived from the panel's token, so work tied to one game also ends when the panel does.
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

// Also run at the start of each UpdateGameView, so the top line is put back on its target whenever
// the view is rearranged.
void GamePanel::InitTopLayout() {
  if (_topBg) _topBg->SetSizeDelta({1080, 418});
  if (_topLine && _topLineTarget) _topLine->SetPosition(_topLineTarget->position());
}

// The bottom bar's height on daily and ordinary levels, 58 for test group 7 and 218 for the
// others; key levels use 32 instead.
float GamePanel::GetBottomLocal() const {
  return ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 7 ? 58.0f : 218.0f;
}

void GamePanel::SetBottomY(float y) {
  if (_bottom && _bottom->rectTransform()) {
    // Only y changes; x is read back and kept.
    Kivra::Vec2 p = _bottom->rectTransform()->anchoredPosition();
    _bottom->rectTransform()->SetAnchoredPosition({p.x, y});
  }
}

// A daily game is never a key level, even if its number would match a reward level.
bool GamePanel::IsKeyLevel() const {
  return GameMode() == GameMode::Normal && LevelRandomRewardMgr::S().IsRandomRewardLevel(_level);
}

void GamePanel::ShowDailyTitle() {
  if (!_dailyTitle) return;
  const Kivra::DateTime& date = DailyMgr::S().Date();
  _dailyTitle->node()->SetActive(true);
  _dailyTitle->SetText(ZorvFramework::DateText::DayMonth(date));
}

// All the headers are filled, shown or not; UpdateGameView decides which of them is visible.
void GamePanel::InitHeaders() {
  if (_cake) _cake->InitView(_level, false);
  if (_normal) _normal->InitView(_level, false);
  if (_dragon) _dragon->InitView(_level, false);
  if (_puzzle) _puzzle->InitView(_level);
}

void GamePanel::InitView() {
  // The content stays invisible until CreateGame fades it in, so the empty board isn't seen.
  if (_content) _content->alpha = 0;
  if (_guide) _guide->HideGuide();
  if (GameMode() == GameMode::Daily) {
    Show(_cake, false);
    Show(_normal, false);
    Show(_puzzle, false);
    ShowDailyTitle();
    if (_scene) {
      _scene->UpdateDailyMode();
      _scene->node()->SetActive(true);
    }
    ShowLevelBackground(false);
    SetBottomY(GetBottomLocal());
  } else {
    Show(_dailyTitle, false);
    Show(_normal, true);
    Show(_cake, false);
    Show(_puzzle, false);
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
  // Arranges the view before the game exists; CreateGame repeats this with true once the board is
  // filled.
  UpdateGameView(false);
}

// Level 1 shows neither button, level 2 only back, and level 3 and up both. Daily games show both
// at any level.
void GamePanel::UpdateButtons() {
  const bool daily = GameMode() == GameMode::Daily;
  if (_back) _back->node()->SetActive(daily || _level != 1);
  if (_settings) _settings->node()->SetActive(daily || (_level != 1 && _level != 2));
}

Kivra::Task<> GamePanel::DelayCreateGame() {
  // The panel's token, not the game's: CreateGame renews _gameCts between the two waits, and the
  // second one must still go on to set _entered.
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
  // Reached about half a second after opening, 0.3 s before the game is created and 0.2 s after.
  // Back, settings, coins and prop clicks are ignored until then.
  _entered = true;
}

// Does nothing on a leaving panel. Callers must have set _level already, as the key level test,
// the headers and the view read it.
void GamePanel::CreateGame() {
  if (IsLeaving()) return;
  // Comes first, so that waits begun by the previous game can't act on the new one.
  _gameCts.Renew();
  _won = false;
  // Lets the new game's level box be claimed once.
  _rewardClaimed = false;
  UpdatePropCounts();
  if (_encourage) _encourage->Reset();
  if (AudioControllerMgr* audio = AudioControllerMgr::S()) audio->Reset();
  ResetKeyHeader();
  if (!_board) return;
  // Passing null takes the previous game's hint card off the board before new cards are made.
  _board->UpdateTouchGuide(nullptr);
  _board->InitLevelInfo();
  // The resolver learns whether this is a key level before the board creates its game.
  if (_resolver) _resolver->UpdateGameBoard(IsKeyLevel());
  _board->CreateGame();
  if (_content) Kivra::Tween::Fade(_content.Get(), 1.0f, 0.2f);
  if (_puzzle) _puzzle->DoShowAnim();
  EventHelper::LogNetState();
  if (GameMode() == GameMode::Normal) {
    InitHeaders();
    if (_tips) _tips->UpdatePropOpened(_level);
  }
  // Must stay before UpdateGameView, which hides the banner on key levels; in the other order the
  // banner would show there.
  AdsHelper::S().ShowBanner();
  UpdateGameView(true);
  if (NotificationNewMgr* notifications = NotificationNewMgr::S()) notifications->ShowOverlayPermission(_level);
}

namespace {
constexpr std::string_view kLevelBackground = "Homebg2";
}

void GamePanel::PrefetchLevelBackground() {
  // Loads the picture ahead only if a box level may come, so other players don't pay for decoding
  // it.
  if (LevelRandomRewardMgr::S().MayHaveLevelRandomReward()) Kivra::Assets::Get().Prefetch(kLevelBackground);
}

// Shown on level-box levels only: its picture, a whole screen's (8 MB
// decoded), is held only while it shows.
void GamePanel::ShowLevelBackground(bool on) {
  if (!_levelBg) return;
  // Fetched only if not already held, since the view is arranged more than once for a level.
  if (on && !_levelBg->sprite) _levelBg->sprite = ZorvFramework::SpriteLoader::S().GetSpriteByName(kLevelBackground);
  // Dropping the reference lets go of the picture as soon as the level doesn't need it.
  if (!on) _levelBg->sprite = {};
  _levelBg->node()->SetActive(on);
}

// Picks the scene, header, bottom height and guide for the current level. Daily games only update
// the resolver, as InitView has set the rest. lastCreateGame is false when called from InitView
// and true from CreateGame, and is only passed on to the puzzle header.
void GamePanel::UpdateGameView(bool lastCreateGame) {
  InitTopLayout();
  if (GameMode() == GameMode::Daily) {
    if (_resolver) _resolver->UpdateGameBoard(false);
    return;
  }
  CakeChallenge_Handle* cakes = CakeChallenge_Handle::S();
  const bool cake = cakes && cakes->CheckStartCakeState();
  // Read and cleared together, so only the first normal pass can start the cake guide, and it is
  // used up even if no cake is active. Daily games return above and leave it set.
  const bool firstCake = std::exchange(CakeChallenge_Handle::FristOpenCake, false);
  LevelRandomRewardMgr& boxes = LevelRandomRewardMgr::S();
  if (IsKeyLevel()) {
    ShowLevelBackground(true);
    Show(_scene, false);
    if (_resolver) _resolver->UpdateGameBoard(true);
    Show(_puzzle, true);
    Show(_normal, false);
    Show(_dragon, false);
    // On a key level the cake header joins the puzzle header; on an ordinary one, below, it takes
    // the place of the normal header.
    Show(_cake, cake);
    SetBottomY(32);
    if (_puzzle && boxes.Info()) _puzzle->UpdateInfo(*boxes.Info(), lastCreateGame);
    if (cake && _cake) {
      _cake->InitView(_level, true);
      _cake->UpdatePosition(true);
    }
    if (boxes.NeedGuide()) {
      // Prop clicks require the Gaming state, so they are refused while this guide is up.
      UpdateGameState(GameState::Guide);
      // Both guides due at once are handed to KeyGuide together, rather than starting CakeGuide
      // over it.
      if (_guide) _guide->KeyGuide(firstCake && cake);
    } else if (firstCake && cake && _guide) {
      _guide->CakeGuide();
    }
    // Called after NeedGuide has been read, and on each key level pass, whether or not a guide was
    // shown.
    boxes.ShowedGuide();
    AdsHelper::S().HideBanner();
    if (_puzzle) _puzzle->StartGame();
    return;
  }
  ShowLevelBackground(false);
  Show(_scene, true);
  if (_resolver) _resolver->UpdateGameBoard(false);
  Show(_puzzle, false);
  Show(_dragon, false);
  SetBottomY(GetBottomLocal());
  // Exactly one of these two headers is shown.
  Show(_normal, !cake);
  Show(_cake, cake);
  if (cake && _cake) {
    _cake->InitView(_level, false);
    _cake->UpdatePosition(false);
    if (firstCake && _guide) _guide->CakeGuide();
  }
}

void GamePanel::OnBackClick() {
  // Also refused while the board is animating, unlike settings and coins.
  if (!_entered || IsLeaving() || (_board && _board->IsPlayingAnim())) return;
  ToHome();
  // Updated before the event, because SeedRetryTime reads backTime from the record.
  LevelCacheMgr::S().UpdateBackTime();
  EventHelper::LogEvent("Game_Page_Return", SeedRetryTime());
}

// Looks the panel up by the hash of its name, so a misspelt name isn't caught when compiling.
// Without a UIMgr nothing opens.
void GamePanel::OpenByName(const char* panel, ZorvFramework::UIArgs args) {
  if (ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S())
    ui->OpenPanel(ZorvFramework::UIDataTable::StringHash(panel), std::move(args));
}

void GamePanel::OnSettingsClick() {
  if (!_entered || IsLeaving()) return;
  // The banner is hidden before the panel opens over the game.
  AdsHelper::S().HideBanner();
  OpenByName("SettingsPanel", ZorvFramework::UIArgs{2});
}

void GamePanel::OnCoinsViewClick() {
  if (!_entered || IsLeaving()) return;
  AdsHelper::S().HideBanner();
  OpenByName("ShopPanel");
}

// Closes the board's game and lets a frame pass before and after. Await it to know that the
// closing is done; it doesn't build a new game.
Kivra::Task<> GamePanel::ResetGame() {
  co_await Kivra::NextFrame();
  if (_board) co_await _board->DoCloseGame();
  co_await Kivra::NextFrame();
}

}  // namespace MainGame
