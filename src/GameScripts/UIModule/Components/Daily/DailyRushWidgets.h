#pragma once
// The daily rush's widgets: the icon on the home screen and on the
// level-complete view (progress in the current step, a claim badge, the
// finished label, a countdown to midnight at home), and one row of the rush
// dialog with its step's rewards and, on advertisement steps, the button that
// pays them again.
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/RewardInfo.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

class DailIconBtn : public Kivra::Component {
  KIVRA_COMPONENT(DailIconBtn, Kivra::Component, FlyItem, FlyParticle, Claim, Time, ClaimText, TimeText, jindu, jindu1,
                  jindu2, ISHomtBtn, IconSkeleton, button)
 public:
  Kivra::Ref<Kivra::Node> FlyItem;
  // The burst where the token lands (a template object, copied per flight).
  Kivra::Ref<Kivra::Node> FlyParticle;
  Kivra::Ref<Kivra::Node> Claim, Time;
  Kivra::Ref<Kivra::Text> ClaimText, TimeText;
  Kivra::Ref<Kivra::UIImage> jindu, jindu1, jindu2;
  bool ISHomtBtn = false;
  // The icon itself, what the token flies to.
  Kivra::Ref<Kivra::Node> IconSkeleton;
  Kivra::Ref<Kivra::Button> button;

  int claimedLevel = 0, reachedLevel = 0, MaxRushCount = 0;
  bool ClaimState = false;

  void OnEnable() override;
  void OnDisable() override;

  // 0 means today's count.
  void InitState(int reached, bool animate);
  void InitLast();
  // The win flies into the icon on the level-complete view.
  void PlayFlyAnim() { FlyAnimation(); }
  Kivra::Routine FlyAnimation();
  static bool HasUnclaimedReward(int claimedLevel, int reachedLevel);
  void JinDuAnimation(float toFillAmount, float Time);
  Kivra::Routine CheckTimeRange();
  void TimeEnd() { CheckTimeRange(); }

 private:
  void OnClick();
  void OnRushClosed(int id, const ZorvFramework::EventParams& args);
  void OnLanguageChange(int id, const ZorvFramework::EventParams& args);
  bool _bound = false;
  uint32_t _countdown = 0;
};

class RewardViewItem : public Kivra::Component {
  KIVRA_COMPONENT(RewardViewItem, Kivra::Component, RewardItemList, Count, CountText, DailyRushRewardIconTLTimeline,
                  DailyRushGaryOutTLTimeline, AdsBtn, GiftParentTransform, GoldA, FlyRewardItem, FlyRewardItemPos,
                  maskimage, ClaimState, MaxRewardBg, View)
 public:
  std::vector<Kivra::Ref<Kivra::Node>> RewardItemList;
  // The row's anchor for the dialog's progress line.
  Kivra::Ref<Kivra::Node> Count;
  Kivra::Ref<Kivra::Text> CountText;
  Kivra::Ref<Kivra::Node> DailyRushRewardIconTLTimeline, DailyRushGaryOutTLTimeline;
  Kivra::Ref<Kivra::Button> AdsBtn;
  Kivra::Ref<Kivra::Node> GiftParentTransform, GoldA, FlyRewardItem, FlyRewardItemPos;
  Kivra::Ref<Kivra::UIImage> maskimage;
  Kivra::Ref<Kivra::Node> ClaimState;
  Kivra::Sprite MaxRewardBg;
  Kivra::Ref<Kivra::UIImage> View;

  std::vector<RewardInfo> mRewardInfoList;
  int Rewardindex = 0;
  int UserDailyRushLevelId = 0;
  bool IsShowAdsBtn = false;
  bool IsGoldA = false, IsPropsA = false;
  float ForSeconds = 1.5f;

  void Init(int index);
  // Pays a reached, unclaimed step and stores its state, in one frame; true when it paid.
  bool PayIfReached();
  // The pay-out's show after the line has grown; pays first if the opening did not.
  void CheckReward();
  void ShowGetReward();
  Kivra::Routine ShowFlyRewardItemGold();
  void ShowFlyRewardItemProps();
  Kivra::Routine ReceiveReward();

 private:
  void OnAdsClick();
  void OnAdsAnswer(bool success, std::string format);
  bool _paidNow = false;
};

}  // namespace MainGame
