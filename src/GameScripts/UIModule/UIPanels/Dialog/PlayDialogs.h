#pragma once
// Three dialogs opened during or after play: the extra-slot offer (a
// rewarded advertisement adds a tray slot), the level box (its coins, plain
// or multiplied by an advertisement) and the win-streak basket's tip.
#include <string>

#include "Engine/Animation/Skeleton/SkeletonData.h"
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Animation/Timeline/Timeline.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Math.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/Model/RewardInfo.h"
#include "GameScripts/UIModule/Components/Reward/RewardView.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class AddCardsPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(AddCardsPanel, BaseDialogPanel)
  ZORV_UI_INFO(AddCardsPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void GetBtn();
  void Card_Click_Event(bool b, std::string s);

  Kivra::Ref<Kivra::Button> GetBtn_;
  Kivra::Ref<Kivra::Node> Imageads, Loading;
  Kivra::Ref<Kivra::Button> Close;

 private:
  bool _bound = false;
  bool _paid = false;
};

class LevelRewardPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(LevelRewardPanel, ZorvFramework::AbstractPanel, skeletonAsset)
  ZORV_UI_INFO(LevelRewardPanel)
 public:
  // The coins and the advertisement's multiplier of a "test_keyreward_no" group.
  struct Offer {
    int multiple;
    int coins;
  };
  static Offer OfferOf(int group);

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClaimClick();
  void OnClaim2Click();
  void AddReward();
  Kivra::Task<> RewardAndClose();
  // The box has landed: the reward and the buttons come up.
  void OnBoxLanded();
  // The box's animation marks its landing with "uiAnim".
  void OnSkeletonEvent(Kivra::TrackEntry* trackEntry, const Kivra::SkeletonEvent& e);
  const RewardInfo& info() const { return _info; }
  float flightTime() const { return _time; }
  // From the first "jump" of the box's opening to its last; 0 with fewer than two.
  static float JumpSpan(const Kivra::SkeletonData* data);

  // The box animation; its jumps time the box's flight to the centre.
  Kivra::Own<Kivra::SkeletonData> skeletonAsset;
  Kivra::Ref<Kivra::SkeletonGraphic> BoxAnim;
  // The claims' entrance, and the reward's flourish when the advertisement multiplies it.
  Kivra::Ref<Kivra::TimelinePlayer> TL, TLDouble;

  Kivra::Ref<Kivra::CanvasGroup> Content;
  Kivra::Ref<Kivra::Node> Box, RewardList, Five;
  Kivra::Ref<RewardView> Reward;
  Kivra::Ref<Kivra::Button> Claim, Claim2;

 private:
  Kivra::Routine Enter();
  void OnAdAnswer(bool reward, std::string format);
  Kivra::Vec3 _pos{};
  float _time = 0;
  RewardInfo _info;
  int _multiple = 2;
  int _coins = 20;
  bool _claimed = false;
};

class VictoryBasketPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(VictoryBasketPanel, BaseDialogPanel)
  ZORV_UI_INFO(VictoryBasketPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnTipsClick();
  bool CloseTipsClick = true;

  Kivra::Ref<Kivra::Button> TipsViewSum;
  Kivra::Ref<Kivra::Node> FailResurrection;

 private:
  Kivra::Routine ArmTip();
  VictoryBasketMgr::OpenType openType = VictoryBasketMgr::OpenType::Success;
};

}  // namespace MainGame
