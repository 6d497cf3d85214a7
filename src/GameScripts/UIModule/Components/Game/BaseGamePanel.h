#pragma once
// The base of the game screen: the game state the board reads and writes, the
// mode the screen was opened with, the routing of a finished game, the
// advertisement calls made from the screen, the cancellation sources of the
// screen's sequences, the per-frame play time and the passed-level analytics.
#include <string>
#include <vector>

#include "Engine/Async/Cancel.h"
#include "Engine/Async/Task.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class BaseGamePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(BaseGamePanel, ZorvFramework::AbstractPanel)
 public:
  // Read directly by the board and the screen.
  GameState gameState = GameState::None;

  MainGame::GameMode GameMode() const { return _gameMode; }
  // Leaving has begun (Back, home, a daily win): nothing more is routed.
  bool IsLeaving() const { return _leaving; }

  void UpdateGameState(GameState state);
  // Ends the game and routes the result to the effect panel.
  void GameFinished(GameResult result);
  bool ShowInterstitialAd(bool isWin);
  // The win interstitial with the remove-ads offer; true when a later step
  // takes over the route.
  bool ShowInterstitialAdAndSkip();
  // A rewarded advertisement for a prop (1 undo, 2 solve, 3 shuffle); false
  // when none was shown.
  bool ShowRewardAd(int type);
  void OnShowRewardCallback(bool reward, std::string adstype);

  // A new source, cancelled with all the others when the screen closes.
  Kivra::CancelSource GetCancellationTokenSource();
  void CancelAllTasks();
  void CancelTask(Kivra::CancelSource cts);
  void HandlerPanelClose();

  // Leave the screen: to home (or the daily screen), once.
  void ToHome();
  void DailyWinToHome();

  void LogGamePassedLevel();

  // Hooks, in slot order.
  // Clears the game when the screen is left.
  virtual Kivra::Task<> ResetGame();
  virtual void OnUpdate() {}
  virtual void InitEvents() = 0;
  virtual void RemoveEvents() = 0;
  virtual void OnRewardEarned(int type, std::string adstpe) {}

  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;
  void Update() override;

 protected:
  void OnRewardEarnedEvent(int key, const ZorvFramework::EventParams& param);
  // Starts leaving; false when leaving had already begun.
  bool BeginLeaving();

 private:
  Kivra::Task<> LeaveTo(bool daily, bool dailyWin, float wait);

  MainGame::GameMode _gameMode = MainGame::GameMode::Normal;
  int _rewardType = 0;
  std::vector<Kivra::CancelSource> _cts;
  bool _leaving = false;
};

}  // namespace MainGame
