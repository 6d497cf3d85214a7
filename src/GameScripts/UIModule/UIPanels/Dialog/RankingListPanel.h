#pragma once
// The cake challenge's dialog: an intro page before the player has scored,
// the leaderboard of robots and player with the animations of the last level,
// and the reward page once the event has ended. Only the prize step writes
// stored data, through the handle, so that no screen state can lose or
// repeat a prize.
#include <cstdint>
#include <vector>

#include "Engine/Async/Cancel.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/ScrollRect.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/CakeChallenge/Cake_RankItem.h"
#include "GameScripts/UIModule/Components/Reward/RewardView.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class RankingListPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(RankingListPanel, BaseDialogPanel, RankItems, FlyCakeItem, FlyCakeParticle)
  ZORV_UI_INFO(RankingListPanel)
 public:
  // The three podium rows, then the rows added for ranks 4 and beyond.
  std::vector<Kivra::Ref<Cake_RankItem>> RankItems;
  Kivra::Ref<Kivra::Node> FlyCakeItem;
  Kivra::Ref<Kivra::Node> FlyCakeParticle;

  void AutoUIInit() override;
  void OnUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;

  // The full-screen catcher that closes a row's prize bubble.
  Kivra::Button* NoClickViewButton() const { return NoClickView.Get(); }
  void ShowNoClickView(bool show);

  // What the faces show, for the screens' tests.
  bool showsIntro() const { return Content && Content->activeInHierarchy(); }
  bool showsRewardPage() const { return RewardView && RewardView->activeInHierarchy(); }
  bool animating() const { return RankAnimationState; }
  int32_t UserRankIndex = 0;

  static std::string CountdownText(Kivra::TimeSpan left);
  // The reward page's text keys by final rank: title, first and second line
  // (an empty key leaves that line empty).
  struct RewardTexts {
    std::string_view title, line1, line2;
  };
  static RewardTexts RewardTextsOf(int32_t rank);
  static std::string GetRobotTypeChinese(RobotType type);

 private:
  void OpenState();
  void InitData();
  void initAnimation();
  Kivra::Routine FirstCakesAnimation();
  Kivra::Routine RankChangeAnimation();
  Kivra::Routine FlyRoutine(Kivra::Node* start, Kivra::Node* target, int32_t count);
  Kivra::Routine MoveRank();
  Kivra::Routine MoveTop3();
  void PodiumUpdate();
  void RefaultRankItem();
  Kivra::Routine MoveRankScrollView(int32_t rank, float seconds);
  void AnimtionEndHandle();
  void ShowGift(float delay);
  Kivra::Routine ShowGiftAfter(float delay);
  Kivra::Routine GetGiftHandle(int32_t score);
  void LogRobotsEnd(int32_t score);
  void CheckTimeRange(Kivra::DateTime start, Kivra::DateTime end);
  Kivra::Routine Countdown(Kivra::TimeSpan left);
  void TimeEnd();
  void OpenTipsClickState();
  Kivra::Routine TipsGuard();
  // Closes once; false when the close was refused (an animation runs).
  bool OnCloseClick();
  void SetBottomInset(float inset);
  void SetListLayout(bool on);
  std::vector<Cake_RankItem*> RowsInContent() const;
  std::string From() const;

  Kivra::Ref<Kivra::Node> background;
  Kivra::Ref<Kivra::Node> Content;
  Kivra::Ref<Kivra::Button> ContentClose;
  Kivra::Ref<Kivra::Button> Tips;
  Kivra::Ref<Kivra::Text> ContentTime;
  Kivra::Ref<Kivra::Button> Continue;
  Kivra::Ref<Kivra::Node> RankListView;
  Kivra::Ref<Kivra::Button> RankTips;
  Kivra::Ref<Kivra::Button> RankClose;
  Kivra::Ref<Kivra::Text> RankTime;
  Kivra::Ref<Kivra::ScrollRect> RankScrollView;
  Kivra::Ref<Kivra::Node> RankListContent;
  Kivra::Ref<Kivra::Node> NoClickPanel;
  Kivra::Ref<Cake_RankItem> ShowUserrankItem;
  Kivra::Ref<Kivra::Node> RankListContinueView;
  Kivra::Ref<Kivra::Button> RankListContinue;
  Kivra::Ref<Cake_RankItem> UserrankItem;
  Kivra::Ref<Kivra::Button> TipsViewSum;
  Kivra::Ref<Kivra::Node> TapContinue;
  Kivra::Ref<Kivra::Node> RewardView;
  Kivra::Ref<Kivra::Text> CompleteTitle;
  Kivra::Ref<MainGame::RewardView> Rewardsitem;
  Kivra::Ref<Kivra::Text> RewardCount1;
  Kivra::Ref<Kivra::Text> RewardCount2;
  Kivra::Ref<Kivra::Button> Rewardclaim;
  Kivra::Ref<Kivra::Node> boxSkip;
  Kivra::Ref<Kivra::Button> NoClickView;
  Kivra::Ref<Cake_RankItem> rankItem;

  RobotListRef myRobots;
  Kivra::Ref<Cake_RankItem> m_UserrankItem;
  RobotData m_UserData;
  bool m_UserFirstHaveCake = false;
  bool m_UserHaveRankCake = false;
  bool m_IsPoPOpen = false;
  bool RankAnimationState = false;
  bool CloseTipsClick = true;
  bool _closing = false;
  int32_t RetryNumber = 10;
  int32_t index = 0;
  std::string TimeText;
  Kivra::CancelSource _cancellation;
};

}  // namespace MainGame
