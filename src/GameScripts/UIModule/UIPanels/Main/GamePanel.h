#pragma once
// The game screen: builds each game on the board, listens to the game's
// events, turns a loss into a fresh attempt and a revive into the board's
// revive, finishes a won level, moves on to the next and leaves to home or
// the daily screen. The board calls it back for the props, the tutorials,
// the praise words, the key bar and the finish.
#include <string>

#include "Engine/Async/Cancel.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "GameScripts/UIModule/Components/Game/BaseGamePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"

namespace Kivra {
class Node;
}
namespace ZorvFramework {
class MyMeshText;
}

namespace MainGame {

class GameBoard;
class GameBoardPositionResolver;
class GameBottom;
class GameGuide;
class PropTips;
class NormalLevel;
class CakeLevel;
class PuzzleLevel;
class DragonLevel;
class EncourageWord;
class MyButton;
class SceneBackground;
class ItemIncentiveTip;

class GamePanel : public BaseGamePanel {
  KIVRA_COMPONENT(GamePanel, BaseGamePanel, group, cakeAnim)
  ZORV_UI_INFO(GamePanel)
 public:
  static constexpr int UndoFreeLevel = 5;
  static constexpr int ShuffleFreeLevel = 8;
  static constexpr int SolveFreeLevel = 12;

  Kivra::Ref<Kivra::CanvasGroup> group;
  Kivra::Own<Kivra::Template> cakeAnim;

  GameBoard* Board() const { return _board.Get(); }
  GameGuide* Guide() const { return _guide.Get(); }
  GameBottom* Bottom() const { return _bottom.Get(); }
  PuzzleLevel* Puzzle() const { return _puzzle.Get(); }
  int Level() const { return _level; }
  bool Entered() const { return _entered; }
  int OwnedUndo() const { return _undo; }
  int OwnedShuffle() const { return _shuffle; }
  int OwnedSolve() const { return _solve; }

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void InitEvents() override;
  void RemoveEvents() override;
  Kivra::Task<> ResetGame() override;
  void OnRewardEarned(int type, std::string adstype) override;
  // The coin counter keeps its own order: above the revive dialog while one may be bought.
  void OnSortingLayerUpdate() override;

  // ---- called by the board ----
  void ShowGamePassed();
  void UpdateNextLevel();
  void UpdateProps();
  void ShowGameGuide();
  void CheckGuide();
  void UpdateTouchGuide();
  void UpdateTouchGuideHand();
  void ShowFullGuide(Kivra::Node* holder);
  void NewShowFullGuide(Kivra::Node* holder, int type);
  void HandleEncourageWord();
  // Keys are counted with their triple; only their flight comes later.
  void RecordKeyTiles(int count);
  void HandleMergeKeyTile(Kivra::Vec3 worldPos, int count, bool solve);
  void ResetKeyHeader();
  Kivra::Vec3 GetSolvePosition();

  // ---- props ----
  void UpdatePropCounts();
  void UpdateBack();
  void UpdateSolve();
  void UpdateShuffle();
  void OnUndoClick();
  void OnSolveClick();
  void OnShuffleClick();
  void OnTipsProp(int prop);
  void IncentiveTipUseSolve() { UseSolve(); }
  // The idle item hint's view on this screen.
  ItemIncentiveTip* incentiveTip() { return _incentiveTip.Get(); }
  void UseUndo();
  void UseSolve();
  void UseShuffle();

  void OnBackClick();
  void OnSettingsClick();
  void OnCoinsViewClick();

 private:
  void InitGame();
  void InitView();
  void InitTopLayout();
  Kivra::Task<> DelayCreateGame();
  void CreateGame();
  void UpdateGameView(bool lastCreateGame);
  void ShowLevelBackground(bool on);
  // Decodes the level-box background on the workers where the next level may
  // draw a box, so that the frame showing it decodes no whole screen.
  static void PrefetchLevelBackground();
  void UpdateButtons();
  void ShowDailyTitle();
  void InitHeaders();
  float GetBottomLocal() const;
  void SetBottomY(float y);
  bool IsKeyLevel() const;
  void LogPropUseEvent(const std::string& prop, const std::string& way);
  // A prop tap, paid in the first way that applies.
  bool PayProp(int freeLevel, int& owned, void (*store)(int32_t), int price, int placement, const char* prop);
  void OpenByName(const char* panel, ZorvFramework::UIArgs args = {});

  // Calls f(key, handler) for each bus event the screen listens to while open.
  template <class F>
  void EachBusListener(F&& f);
  void OnGameFailed(int, const ZorvFramework::EventParams&);
  Kivra::Task<> GameFailedSequence();
  void OnReviveGame(int, const ZorvFramework::EventParams&);
  void OnToHome(int, const ZorvFramework::EventParams&);
  void OnPlayNext(int, const ZorvFramework::EventParams&);
  void OnPassedPuzzle(int, const ZorvFramework::EventParams&);
  void OnDebugChangeLevel(int, const ZorvFramework::EventParams&);
  void OnCoinsUpdate(int, const ZorvFramework::EventParams&);
  void OnLanguageChange(int, const ZorvFramework::EventParams&);
  void OnDialogClosed(int, const ZorvFramework::EventParams&);
  void OnUserClickCakeGameCard(int, const ZorvFramework::EventParams&);
  void OnResurrectionHandle(int, const ZorvFramework::EventParams&);
  void OnDailyContinue(int, const ZorvFramework::EventParams&);
  void OnReceiveLevelRandomReward(int, const ZorvFramework::EventParams&);
  void OnKeyTileGuideEnd(int, const ZorvFramework::EventParams&);
  void OnAddCardsCountState(int, const ZorvFramework::EventParams&);
  void OnPassedLevelDebug(int, const ZorvFramework::EventParams&);
  void NextLevel();
  Kivra::Task<> ShowGamePassedTask();
  Kivra::Task<> KeyTileShown();
  Kivra::Task<> CakeCountLater();
  Kivra::Task<> PassAfterReward();

  // Bound widgets.
  Kivra::Ref<Kivra::RawImage> _background;
  Kivra::Ref<SceneBackground> _scene;
  Kivra::Ref<Kivra::UIImage> _levelBg;
  Kivra::Ref<Kivra::RectTransform> _topBg;
  Kivra::Ref<Kivra::Node> _topLine, _topLineTarget;
  Kivra::Ref<Kivra::CanvasGroup> _content;
  Kivra::Ref<MyButton> _back, _settings, _coins;
  Kivra::Ref<Kivra::Canvas> _coinsCanvas;
  Kivra::Ref<ZorvFramework::MyMeshText> _coinsText;
  Kivra::Ref<Kivra::Node> _coinIcon;
  Kivra::Ref<GameBottom> _bottom;
  Kivra::Ref<NormalLevel> _normal;
  Kivra::Ref<CakeLevel> _cake;
  Kivra::Ref<PuzzleLevel> _puzzle;
  Kivra::Ref<DragonLevel> _dragon;
  Kivra::Ref<ZorvFramework::MyMeshText> _dailyTitle;
  Kivra::Ref<GameBoard> _board;
  Kivra::Ref<GameBoardPositionResolver> _resolver;
  Kivra::Ref<EncourageWord> _encourage;
  Kivra::Ref<GameGuide> _guide;
  Kivra::Ref<PropTips> _tips;
  Kivra::Ref<ItemIncentiveTip> _incentiveTip;

  // One per game, under the screen's: a new build ends what the last game left waiting.
  Kivra::CancelSource _gameCts;
  int _level = 1;
  int _undo = 0, _shuffle = 0, _solve = 0;
  bool _entered = false;
  // The level box's reward is shown once, and only for a won board.
  bool _rewardClaimed = false;
  bool _won = false;
  bool _coinsRaised = false;
};

}  // namespace MainGame
