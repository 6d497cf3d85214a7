#pragma once
// The reward dialog: it grants a list of rewards when it opens, whatever the
// player does next, and shows them in a row of cells until Claim.
#include <vector>

#include "Engine/Render/Sprite.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/RewardInfo.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class RewardView;

class RewardPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(RewardPanel, BaseDialogPanel)
  ZORV_UI_INFO(RewardPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClaimClick();
  void OnCloseClick() { CloseSelfPanel(); }
  const std::vector<RewardInfo>& rewards() const { return rewardList; }

  Kivra::Ref<Kivra::CanvasGroup> RewardList;
  Kivra::Ref<RewardView> Rewardsitem;
  Kivra::Ref<Kivra::Button> Rewardclaim;

 private:
  Kivra::Task<> Grant(RewardInfo reward);
  std::vector<RewardInfo> rewardList;
};

// A small reward cell: icon and optional count.
class RewardItem : public Kivra::Component {
  KIVRA_COMPONENT(RewardItem, Kivra::Component, coins, undo, shuffle, solve, rewardImage, countText)
 public:
  Kivra::Sprite coins, undo, shuffle, solve;
  Kivra::Ref<Kivra::UIImage> rewardImage;
  Kivra::Ref<Kivra::Text> countText;
  void Init(const RewardInfo& info);
};

}  // namespace MainGame
