/*
 * Grants the rewards passed as the first argument, shows a cell for each, and closes on Claim.
 * Granting starts on opening and does not depend on the cells or the button, so a missing template
 * costs the player nothing.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/RewardPanel.h"

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/Components/Reward/RewardView.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace MainGame {

ZORV_REGISTER_PANEL(RewardPanel, 0, 0)
ZORV_BIND_UI(RewardPanel, {"RewardView/+RewardList", &RewardPanel::RewardList},
             {"RewardView/+RewardList/+Rewardsitem", &RewardPanel::Rewardsitem},
             {"RewardView/+Rewardclaim", &RewardPanel::Rewardclaim})
KIVRA_REGISTER_COMPONENT(RewardItem)

void RewardPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  rewardList.clear();
  if (!args.empty())
    if (const auto* list = std::any_cast<std::vector<RewardInfo>>(&args[0])) rewardList = *list;

  // The row starts transparent at y = 150 and, after 0.15 s, fades in while it slides to 0.
  if (RewardList) {
    RewardList->alpha = 0;
    if (Kivra::RectTransform* rect = RewardList->rectTransform()) rect->SetAnchoredPosition({0, 150});
    Kivra::Tween::Fade(RewardList.Get(), 1, 0.25f).SetDelay(0.15f);
    Kivra::Tween::LocalMoveY(RewardList->node(), 0, 0.25f).SetDelay(0.15f);
  }
  // The tasks are started without being awaited, so the cells below are built without waiting for
  // the grants.
  for (const RewardInfo& r : rewardList) Grant(r);

  if (Rewardsitem && RewardList) {
    for (const RewardInfo& r : rewardList) {
      Kivra::Own<Kivra::Node> cell = Kivra::Clone(Rewardsitem->node(), RewardList->node());
      if (!cell) continue;
      if (auto* view = cell->GetComponent<RewardView>()) view->InitRewardInfo(r);
      cell->SetActive(true);
    }
    // The template is hidden after the cloning; each clone is switched on by its own call above.
    Rewardsitem->node()->SetActive(false);
  }
  if (Rewardclaim) Rewardclaim->onClick.Add(this, &RewardPanel::OnClaimClick);
}

// Takes the reward by value, so the coroutine keeps its own copy across the frame wait, even if
// rewardList changes. Types other than coins and the three props add nothing.
Kivra::Task<> RewardPanel::Grant(RewardInfo reward) {
  co_await Kivra::NextFrame();
  if (reward.type == RewardType::Coins)
    UserMgr::S().AddCoins(reward.count, "WinReward", true);
  else if (reward.type == RewardType::Undo || reward.type == RewardType::Solve || reward.type == RewardType::Shuffle)
    UserMgr::S().AddProp(reward.type, reward.count, "WinReward");
}

void RewardPanel::OnClaimClick() {
  // Its only button: a tap whose close would be refused must not use it up.
  if (isAnimating()) return;
  // The hidden button doubles as the mark that Claim was used, so a second tap cannot start the
  // exit again.
  if (!Rewardclaim || !Rewardclaim->node()->activeSelf()) return;
  Rewardclaim->node()->SetActive(false);
  if (!RewardList) {
    CloseSelfPanel();
    return;
  }
  Kivra::Tween::Fade(RewardList.Get(), 0, 0.2f);
  // The close waits for the slide, which takes as long as the fade, so the row has left before the
  // panel goes.
  Kivra::Tween::LocalMoveY(RewardList->node(), 150, 0.2f).OnComplete(this, [this] { CloseSelfPanel(); });
}

void RewardItem::Init(const RewardInfo& info) {
  const Kivra::Sprite* s = info.type == RewardType::Coins     ? &coins
                           : info.type == RewardType::Undo    ? &undo
                           : info.type == RewardType::Solve   ? &solve
                           : info.type == RewardType::Shuffle ? &shuffle
                                                              : nullptr;
  // A type without a sprite of its own leaves the icon as it was, while the count is still
  // written: 3 gives "x3".
  if (s && rewardImage) rewardImage->sprite = *s;
  if (countText) countText->text = Kivra::Format("x{0}", info.count);
}

}  // namespace MainGame
