// The game screen: the tutorials and the board's other callbacks.
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/Components/Game/Bottom/GameBottom.h"
#include "GameScripts/UIModule/Components/Game/Effects/EncourageWord.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"
#include "GameScripts/UIModule/Components/Game/Level/PuzzleLevel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.Internal.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "device/Notification/KivraNotification.h"

namespace MainGame {

using namespace gamepanel;

// Runs the tutorials of the game screen and passes the board's smaller callbacks on to the
// encourage word and the key header. On levels 1 and 2 the board picks the cards to touch, the
// guide shows them, and UpdateTouchGuide then moves the hint along after a short wait until no
// card is left. The free levels of shuffle, solve and undo point at that prop's button instead.
// Saved flags keep the push panel and the full guide from showing twice.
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
    // The flag is saved before the panel opens, so the panel is offered once even if the player
    // ignores it.
    CPlayerPrefs::SetBool(kShowedPushGuide, true, true);
    OpenByName("PushGuidePanel");
  }
}

void GamePanel::CheckGuide() {
  if (_level == UndoFreeLevel && _guide && _bottom) _guide->ShowBackGuide(_bottom->GetUndo());
}

// Asks the guide for its next card and hands it to the board. Does nothing unless the Level1 or
// Level2 touch guide is the current one.
void GamePanel::UpdateTouchGuide() {
  if (_level > 2 || !_guide) return;
  const auto current = _guide->CurrentGuide();
  if (current != GameGuide::GuideType::Level1 && current != GameGuide::GuideType::Level2) return;
  // A wait that dies with the screen.
  struct Step {
    // Static, with the panel passed as a Ref: the coroutine keeps its own copy across the wait and
    // uses no bare this afterwards.
    static Kivra::Task<> Run(Kivra::Ref<GamePanel> panel, Kivra::CancelToken token) {
      co_await Kivra::Seconds(0.2f);
      if (token.IsCancelled() || !panel) co_return;
      GameGuide* guide = panel->Guide();
      GameBoard* board = panel->Board();
      if (!guide || !board) co_return;
      GameCard* card = guide->UpdateTouchGuide();
      board->UpdateTouchGuide(card);
      // No card left means the touch guide is finished.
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
  // Levels 1 and 2 only log the event; they neither show the full guide nor use up its flag.
  if (_level > 2) {
    if (Flag(kGuideFullShowed)) return;
    CPlayerPrefs::SetBool(kGuideFullShowed, true, true);
    if (_guide) _guide->ShowFullGuide(holder);
  }
  EventHelper::LogEvent("Guide_Tips_Show", "level", Kivra::Value(_level));
}

// Shares its saved flag with ShowFullGuide, so whichever runs first above level 2 silences both,
// event included.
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

// Not limited to key levels: CreateGame calls it for each game, so flags from a key level don't
// carry over into an ordinary one.
void GamePanel::ResetKeyHeader() {
  if (_puzzle) _puzzle->ResetFlags();
}

}  // namespace MainGame
