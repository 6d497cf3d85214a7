/*
 * Shows on one prop button how the next use is paid and swaps the icon for an animation while one
 * plays. Init stores the price and animation names that the later calls read, so it comes first.
 * UpdateState then picks one payment badge through Only, and Play hides the still picture until
 * the skeleton's complete event or a failed start calls HideAnim.
 */
#include "GameScripts/UIModule/Components/Game/Bottom/PropItem.h"

#include <algorithm>

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/LayoutController.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/Manager/UserMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(PropItem)

using ZorvFramework::Show;

void PropItem::Start() {
  if (NewSkeleton && NewSkeleton->state())
    NewSkeleton->state()->complete.Add(this, [this](Kivra::TrackEntry*) { HideAnim(); });
}

void PropItem::Init(int price, std::string hintAnim, std::string useAnim) {
  _price = price;
  _hintName = std::move(hintAnim);
  _useName = std::move(useAnim);
  if (coinsText) coinsText->SetText(Kivra::Format("{0}", price));
  if (NewSkeleton) NewSkeleton->node()->SetActive(false);
  if (icon) icon->node()->SetActive(true);
  if (m_Image) m_Image->color = Kivra::Color(1, 1, 1, 1);
}

// Shows one badge and hides the other four, so two payment modes can't overlap. A null `shown`
// hides all of them.
void PropItem::Only(Kivra::Node* shown) {
  for (Kivra::Node* n : {ads.Get(), coins.Get(), count ? count->node() : nullptr, free.Get(), locked.Get()})
    if (n) n->SetActive(n == shown);
}

void PropItem::UpdateState(bool enable) {
  if (button) button->interactable = enable;
  if (canvas) canvas->alpha = enable ? 1.0f : 0.5f;
  Show(shadow, !enable);
}

void PropItem::UpdateState(bool unlocked, bool enable, bool isFree, int cnt) {
  if (!unlocked) {
    // A locked prop is also disabled, whatever `enable` says, and its count and price are not
    // looked at.
    ShowUnlockedMode();
    UpdateState(false);
    return;
  }
  UpdateState(enable);
  // The order sets the priority: free, then owned, then coins or an advertisement. With a price of
  // 150 and none owned, 149 coins show the advertisement and 150 show the price.
  if (isFree)
    ShowFreeMode();
  else if (cnt >= 1)
    ShowCountMode(cnt);
  else if (UserMgr::S().Coins() < _price)
    ShowAdsMode();
  else
    ShowCoinsMode();
}

void PropItem::ShowUnlockedMode() { Only(locked.Get()); }

void PropItem::ShowFreeMode() {
  Only(free.Get());
  // The free badge has just been switched on, so its layout is rebuilt now instead of waiting for
  // a later pass.
  if (free && free->rectTransform()) Kivra::LayoutRebuilder::ForceRebuildLayoutImmediate(free->rectTransform());
}

void PropItem::ShowCountMode(int cnt) {
  Only(count ? count->node() : nullptr);
  // The text is set before its preferred width is read below; the other order would measure the
  // previous count.
  if (countText) countText->SetText(Kivra::Format("{0}", cnt));
  if (!count) return;
  const float textWidth = countText ? countText->preferredWidth() : 0;
  // Up to 99 the badge keeps baseWidth. From 100 it takes the wider of text and baseWidth plus 20:
  // with the default 54, a text 60 wide gives 80 and one 40 wide gives 74.
  const float width = cnt <= 99 ? baseWidth : std::max(textWidth, baseWidth) + 20;
  count->SetSizeWithCurrentAnchors(Kivra::RectTransform::Axis::Horizontal, width);
}

void PropItem::ShowCoinsMode() { Only(coins.Get()); }

void PropItem::ShowAdsMode() { Only(ads.Get()); }

void PropItem::Play(const std::string& name) {
  if (icon) icon->node()->SetActive(false);
  // The image is made transparent, not deactivated; HideAnim brings it back by restoring alpha 1.
  if (m_Image) m_Image->color = Kivra::Color(1, 1, 1, 0);
  // Without its animation the button must not stay blank.
  if (!NewSkeleton || !NewSkeleton->state()) return HideAnim();
  NewSkeleton->node()->SetActive(true);
  if (!NewSkeleton->state()->SetAnimation(0, name, false)) HideAnim();
}

void PropItem::ShowHintAnim() { Play(_hintName); }
void PropItem::PlayUseAnim() { Play(_useName); }

void PropItem::HideAnim() {
  if (NewSkeleton) NewSkeleton->node()->SetActive(false);
  if (icon) icon->node()->SetActive(true);
  if (m_Image) m_Image->color = Kivra::Color(1, 1, 1, 1);
}

}  // namespace MainGame
