// The game screen: what it hears on the game's bus.
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/Components/Game/Bottom/PropTips.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/Level/CakeBanner.h"
#include "GameScripts/UIModule/Components/Game/Level/NormalLevel.h"
#include "GameScripts/UIModule/Components/Game/Level/PuzzleLevel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.Internal.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

using namespace gamepanel;

// The single list of bus events and their handlers. InitEvents and RemoveEvents both walk it, so
// an entry added here is registered and removed alike. The callback has to be generic because the
// keys come from two enums: GameEvent and, for the language change, EngineEventID.
template <class F>
void GamePanel::EachBusListener(F&& f) {
  f(GameEvent::GameFailed, &GamePanel::OnGameFailed);
  f(GameEvent::ReviveGame, &GamePanel::OnReviveGame);
  f(GameEvent::ToHome, &GamePanel::OnToHome);
  f(GameEvent::PlayNext, &GamePanel::OnPlayNext);
  f(GameEvent::PassedPuzzle, &GamePanel::OnPassedPuzzle);
  f(GameEvent::DebugChangeLevel, &GamePanel::OnDebugChangeLevel);
  f(GameEvent::CoinsUpdate, &GamePanel::OnCoinsUpdate);
  f(ZorvFramework::EngineEventID::OnLanguageChange, &GamePanel::OnLanguageChange);
  f(GameEvent::DialogClosed, &GamePanel::OnDialogClosed);
  f(GameEvent::UserClickCakeGameCard, &GamePanel::OnUserClickCakeGameCard);
  f(GameEvent::ResurrectionHandle, &GamePanel::OnResurrectionHandle);
  f(GameEvent::DailyContinue, &GamePanel::OnDailyContinue);
  f(GameEvent::ReceiveLevelRandomReward, &GamePanel::OnReceiveLevelRandomReward);
  f(GameEvent::KeyTileGuideEnd, &GamePanel::OnKeyTileGuideEnd);
  f(GameEvent::AddCardsCountState, &GamePanel::OnAddCardsCountState);
}

// Connects the buttons, the prop tips and the bus. RemoveEvents undoes the bus part, so what is
// added to the bus outside the list needs its own line there.
void GamePanel::InitEvents() {
  ZorvFramework::EnumEventSystem& bus = Bus();
  using ZorvFramework::OnEvent;
  if (_back) _back->AddListener(this, &GamePanel::OnBackClick);
  if (_settings) _settings->AddListener(this, &GamePanel::OnSettingsClick);
  if (_coins) _coins->AddListener(this, &GamePanel::OnCoinsViewClick);
  if (_tips) _tips->OnTipsProp.Add(this, &GamePanel::OnTipsProp);
  EachBusListener([&](auto key, auto handler) { bus.Register(key, OnEvent(this, handler)); });
  ZorvFramework::AppConfig* config = ZorvFramework::AppConfig::S();
  // The shortcut for passing a level is heard only while the debug tool is open.
  if (config && config->debugToolMode == ZorvFramework::DebugTool_MODE::Open)
    bus.Register(GameEvent::PassedLevel, OnEvent(this, &GamePanel::OnPassedLevelDebug));
}

void GamePanel::RemoveEvents() {
  ZorvFramework::EnumEventSystem& bus = Bus();
  using ZorvFramework::OnEvent;
  EachBusListener([&](auto key, auto handler) { bus.UnRegister(key, OnEvent(this, handler)); });
  // Done without asking for the debug mode, so a mode changed in between leaves no listener
  // behind.
  bus.UnRegister(GameEvent::PassedLevel, OnEvent(this, &GamePanel::OnPassedLevelDebug));
}

void GamePanel::OnToHome(int, const ZorvFramework::EventParams&) { ToHome(); }

// A finished puzzle leads home directly, with no next level in between.
void GamePanel::OnPassedPuzzle(int, const ZorvFramework::EventParams&) { ToHome(); }

// Sent by Continue on the daily result screen; a daily win has its own way home, apart from the
// plain ToHome.
void GamePanel::OnDailyContinue(int, const ZorvFramework::EventParams&) { DailyWinToHome(); }

// Takes the level that LevelMgr now holds and moves on to it, unless the screen is already
// leaving.
void GamePanel::OnDebugChangeLevel(int, const ZorvFramework::EventParams&) {
  if (IsLeaving()) return;
  _level = LevelMgr::S()->Level();
  NextLevel();
}

// Reads the balance from UserMgr and not from the event, so a sender needs no arguments. The props
// are refreshed along with the counter.
void GamePanel::OnCoinsUpdate(int, const ZorvFramework::EventParams&) {
  if (_coinsText) _coinsText->SetText(Kivra::Format("{0}", UserMgr::S().Coins()));
  UpdateProps();
}

void GamePanel::OnLanguageChange(int, const ZorvFramework::EventParams&) {
  if (_puzzle) _puzzle->UpdateLanguage();
}

// Brings the banner back after a dialog, but not on a screen that is about to go.
void GamePanel::OnDialogClosed(int, const ZorvFramework::EventParams&) {
  if (!IsLeaving()) AdsHelper::S().ShowBanner();
}

// Expects the card's scale and world position; missing values become 1 and the origin. The cake is
// counted and saved at once, and the flight to the banner is only for show: with 7 cakes saved, 8
// are stored before the animation starts, and the count survives even if no flight can be made.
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

// Updates the banner 0.95 seconds after the tap, leaving time for the flight.
Kivra::Task<> GamePanel::CakeCountLater() {
  // Taken before the wait, so the check below asks about the game in which the card was tapped,
  // even if _gameCts has been replaced since.
  Kivra::CancelToken token = _gameCts.Token();
  co_await Kivra::Seconds(0.95f);
  if (token.IsCancelled()) co_return;
  if (_cake) _cake->UpdateCakeNumber();
}

// The first argument is 0 to raise the coins above the dialogs and 1 to lower them again.
void GamePanel::OnResurrectionHandle(int, const ZorvFramework::EventParams& args) {
  if (args.empty()) return;
  const int value = ZorvFramework::EventArg<int>(args, 0, -1);
  // A missing or unreadable value becomes -1 and is dropped here with other numbers, so the
  // current layer stays.
  if (value != 0 && value != 1) return;
  _coinsRaised = value == 0;
  OnSortingLayerUpdate();
}

void GamePanel::OnSortingLayerUpdate() {
  // Orders are the panel's own: the dialogs opened over it sit a step of 10 above.
  if (_coinsCanvas) _coinsCanvas->sortingOrder = sortOrder() + (_coinsRaised ? 101 : 5);
}

// Shows the key tile at once; play resumes a second later through KeyTileShown.
void GamePanel::OnKeyTileGuideEnd(int, const ZorvFramework::EventParams&) {
  if (_board) _board->ShowKeyTile();
  KeyTileShown();
}

// Returns from the guide to play after one second, provided the game was not cancelled and is
// still in the guide.
Kivra::Task<> GamePanel::KeyTileShown() {
  Kivra::CancelToken token = _gameCts.Token();
  co_await Kivra::Seconds(1);
  // Only the key guide's own wait ends here; a board that moved on keeps its state.
  if (!token.IsCancelled() && gameState == GameState::Guide) UpdateGameState(GameState::Gaming);
}

void GamePanel::OnAddCardsCountState(int, const ZorvFramework::EventParams&) {
  if (_board) _board->Cards_AddCount();
}

}  // namespace MainGame
