/*
 * Shows shop records in small cells and passes taps on as events. A product cell keeps a copy of
 * its ShopInfo and hands that back on a tap; PurchaseSucceed builds ShopReward cells from a
 * template, keeps hold of them and destroys them on claim. Button listeners are added in Start,
 * apart from the filling, so a cell can be refilled without wiring it twice.
 */
#include "GameScripts/UIModule/Components/Shop/ShopCells.h"

#include <fmt/format.h>

#include "Engine/Scene/Template.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(ShopItem)
KIVRA_REGISTER_COMPONENT(ShopReward)
KIVRA_REGISTER_COMPONENT(PurchaseSucceed)
KIVRA_REGISTER_COMPONENT(RateUsStar)

using ZorvFramework::TweenHelper;

// ---- ShopItem ------------------------------------------------------------------------------------

std::string ShopItem::PriceText(const ShopInfo& info) {
  return info.localPrice.empty() ? fmt::format("${}", info.price) : info.localPrice;
}

void ShopItem::Init(const ShopInfo& info, int coinsIndex) {
  _info = info;
  if (count) count->text = fmt::format("x{}", info.coins);
  if (price) price->text = PriceText(info);
  // An index past the last picture leaves the icon alone too, just as -1 does.
  if (icon && coinsIndex >= 0 && size_t(coinsIndex) < coins.size()) icon->sprite = coins[size_t(coinsIndex)];
}

void ShopItem::Start() {
  if (button) button->AddListener(this, &ShopItem::OnClick);
}

void ShopItem::OnClick() { OnShopItemClick.Invoke(_info); }

// ---- ShopReward ----------------------------------------------------------------------------------

void ShopReward::ShowRemoveAds() {
  if (image) {
    // The two looks differ in size, 170 here against 200 for coins, so both methods set it and a
    // cell can switch between them.
    if (auto* rt = image->node()->rectTransform()) rt->SetSizeDelta({170, 170});
    image->sprite = ads;
  }
  if (count) count->text.clear();
}

void ShopReward::ShowCoins(int cnt) {
  if (image) {
    if (auto* rt = image->node()->rectTransform()) rt->SetSizeDelta({200, 200});
    image->sprite = coins;
  }
  if (count) count->text = fmt::format("x{}", cnt);
}

// ---- PurchaseSucceed -----------------------------------------------------------------------------

ShopReward* PurchaseSucceed::AddCell(Kivra::Node* templateNode, Kivra::Node* parent) {
  if (!templateNode || !parent) return nullptr;
  Kivra::Own<Kivra::Node> cell = Kivra::Clone(templateNode, parent);
  if (!cell) return nullptr;
  cell->SetActive(true);
  cell->SetLocalScale({0, 0, 1});
  TweenHelper::DoScale(cell.Get(), 1.0f, 0.25f);
  return cell->GetComponent<ShopReward>();
}

void PurchaseSucceed::ShowPurchaseSucceed(const ShopInfo& info) {
  // A remove-ads pack yields two cells, the sign first and then its coins; other packs yield the
  // coins cell alone.
  if (info.IsRemoveAds())
    if (ShopReward* cell = AddCell(reward.Get(), rewards.Get())) {
      cell->ShowRemoveAds();
      _removeAds = cell->node();
    }
  if (ShopReward* cell = AddCell(reward.Get(), rewards.Get())) {
    cell->ShowCoins(info.coins);
    _coinsReward = cell->node();
  }
  node()->SetActive(true);
}

void PurchaseSucceed::Start() {
  if (claim) claim->AddListener(this, &PurchaseSucceed::OnClaim);
}

void PurchaseSucceed::OnClaim() {
  if (_removeAds) _removeAds->Destroy();
  if (_coinsReward) _coinsReward->Destroy();
  // Listeners get the place of the reward row, or a default vector without one, and are called
  // before the view hides.
  OnPurchaseClaimClick.Invoke(rewards ? rewards->position() : Kivra::Vec3{});
  node()->SetActive(false);
}

// ---- RateUsStar ----------------------------------------------------------------------------------

void RateUsStar::Start() {
  if (star) star->sprite = normal;
  node()->SetLocalScale({1, 1, 1});
  if (button) button->AddListener(this, &RateUsStar::OnClick);
}

void RateUsStar::UpdateStar(int32_t selectId) {
  // With star 3 chosen, ids 1 to 3 take the filled sprite and 4 and up the normal one.
  if (star) star->sprite = selectId >= id ? select : normal;
  if (selectId != id) {
    node()->SetLocalScale({1, 1, 1});
    return;
  }
  // The two steps run one after the other, up to 1.2 times the size and back, 0.2 s in all.
  auto seq = TweenHelper::DoSequence();
  seq.Append(TweenHelper::DoScale(node(), 1.2f, 0.1f));
  seq.Append(TweenHelper::DoScale(node(), 1.0f, 0.1f));
}

}  // namespace MainGame
