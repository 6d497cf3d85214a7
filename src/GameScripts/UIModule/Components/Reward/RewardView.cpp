/*
 * Fills a reward cell from a RewardInfo, shows it, and can run its number up to double.
 * InitRewardInfo keeps the amount in GoldValue, which GoldDoubleAnim reads as its starting point,
 * so the cell has to be filled first. Scene references are checked before use, so a cell may lack
 * its icon or its count text.
 */
#include "GameScripts/UIModule/Components/Reward/RewardView.h"

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/ABTest/ABTestMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(RewardView)

const Kivra::Sprite* RewardView::SpriteOf(RewardType type) const {
  switch (type) {
    case RewardType::Coins:
      return &coins;
    case RewardType::Undo:
      return &undo;
    case RewardType::Solve:
      return &solve;
    case RewardType::Shuffle:
      return &shuffle;
    default:
      return nullptr;
  }
}

// A type without a sprite leaves the icon as it was, while the amount still changes.
void RewardView::InitRewardInfo(const RewardInfo& info) {
  if (const Kivra::Sprite* sprite = SpriteOf(info.type); sprite && reward) reward->sprite = *sprite;
  GoldValue = info.count;
  if (count) count->text = Kivra::Format("x{0}", info.count);
}

void RewardView::ShowReward() {
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_PassGift_Reward) == 2)
    if (Kivra::RectTransform* rect = rectTransform()) rect->SetAnchoredPosition({0, 75});
  node()->SetActive(true);
  if (overrideSorting && canvas) canvas->sortingOrder = 101;
}

Kivra::Tween RewardView::GoldDoubleAnim() {
  Kivra::Ref<RewardView> self(this);
  // Both ends are fixed at the call: a GoldValue of 50 runs from 50 to 100, and a second call
  // midway would aim for twice the number then reached.
  return Kivra::Tween::Float(float(GoldValue), float(GoldValue * 2), 0.5f,
                             [self](float v) {
                               if (!self) return;
                               self->GoldValue = int(v);
                               if (self->count) self->count->text = Kivra::Format("x{0}", self->GoldValue);
                             })
      .SetLink(this);
}

void RewardView::OnEnable() {
  if (canvas && overrideSorting) canvas->sortingOrder = 101;
}

}  // namespace MainGame
