/*
 * Fills one leaderboard row from a RobotData record and runs its prize bubble. InitView may be
 * called repeatedly on the same row, while InitRank changes just the shown number. Both leave the
 * 1-based rank in RankNumber, which ShowGiftContent later reads to pick the prizes. Opening the
 * bubble also turns on the dialog's click catcher, whose click leads back to HideGiftContent.
 */
#include "GameScripts/UIModule/Components/CakeChallenge/Cake_RankItem.h"

#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Reward/RewardView.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RankingListPanel.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(Cake_RankItem)

void Cake_RankItem::InitView(const RobotData& robotData) {
  if (RankPictureItem) RankPictureItem->Initialize(robotData.Usericon, false);
  // RankIdex counts from 0: index 5 becomes rank 6 and still gets the prize button below, index 6
  // becomes rank 7 and does not.
  RankNumber = robotData.RankIdex + 1;
  if (RankIndex) RankIndex->text = std::to_string(RankNumber);
  if (UserName) UserName->text = robotData.Username;
  if (CakeNumber) CakeNumber->text = std::to_string(robotData.CurrentScore);
  if (UserHaveRank) UserHaveRank->SetActive(false);
  if (Gift) Gift->node()->SetActive(RankNumber < 7);
  const bool podiumPlayer = robotData.Type == RobotType::None && RankNumber <= 3;
  if (podiumPlayer) {
    if (backgpunGlow) backgpunGlow->node()->SetActive(true);
    if (UserHaveRank) UserHaveRank->SetActive(true);
  }
  // Bound once: a row is refilled many times while the dialog animates.
  if (!std::exchange(_bound, true)) {
    if (Gift) Gift->onClick.Add(this, [this] { ShowGiftContent(); });
    if (rankingListPanel)
      if (Kivra::Button* catcher = rankingListPanel->NoClickViewButton())
        catcher->onClick.Add(this, [this] { HideGiftContent(); });
  }
  // Has to follow the rank test above, which would otherwise leave the button on for the player's
  // own row in the top six.
  if (IsUserRank && Gift) Gift->node()->SetActive(false);
}

void Cake_RankItem::InitRank(int32_t rankNumber) {
  RankNumber = rankNumber + 1;
  if (RankIndex) RankIndex->text = std::to_string(RankNumber);
}

void Cake_RankItem::ShowGiftContent() {
  if (!GiftContent) return;
  if (auto* canvas = GiftContent->GetComponent<Kivra::Canvas>()) {
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "Toast";
  }
  std::vector<RewardView*> cells;
  GiftContent->GetComponentsInChildren(cells, true);
  // All cells go off first, since an earlier opening may have filled more of them. Prizes beyond
  // the number of cells are not shown.
  for (RewardView* cell : cells) cell->node()->SetActive(false);
  const std::vector<RewardInfo> prizes = CakeChallenge_Handle::CakeChallengeRewards(RankNumber);
  for (size_t i = 0; i < prizes.size() && i < cells.size(); ++i) {
    cells[i]->InitRewardInfo(prizes[i]);
    cells[i]->node()->SetActive(true);
  }
  GiftContent->SetActive(true);
  GiftContent->SetLocalScale(Kivra::Vec3(0));
  Kivra::Tween::Scale(GiftContent.Get(), 1, 0.2f).SetEase(Kivra::Ease::OutBack);
  if (rankingListPanel) rankingListPanel->ShowNoClickView(true);
}

void Cake_RankItem::HideGiftContent() {
  if (rankingListPanel) rankingListPanel->ShowNoClickView(false);
  if (GiftContent) GiftContent->SetActive(false);
}

}  // namespace MainGame
