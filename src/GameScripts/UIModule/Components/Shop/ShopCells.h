#pragma once
// The shop's small widgets: a product cell, a reward cell (coins or the
// remove-ads sign), a purchase-succeeded view made of reward cells, and a
// rating star. Each shows one record and keeps no state beyond it.
#include <cstdint>
#include <vector>

#include "Engine/Core/Delegate.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/Model/ShopInfo.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"

namespace MainGame {

class ShopItem : public Kivra::Component {
  KIVRA_COMPONENT(ShopItem, Kivra::Component, count, price, button, icon, coins)
 public:
  Kivra::Ref<Kivra::Text> count;
  Kivra::Ref<Kivra::Text> price;
  Kivra::Ref<MyButton> button;
  Kivra::Ref<Kivra::UIImage> icon;
  // A picture per coin-pack position.
  std::vector<Kivra::Sprite> coins;

  // `coinsIndex` -1 keeps the template's icon (the remove-ads cell).
  void Init(const ShopInfo& info, int coinsIndex);
  bool IsRemoveAds() const { return _info.IsRemoveAds(); }
  const ShopInfo& info() const { return _info; }
  void Start() override;

  // "${0}" of the catalogue price when the store gives no text.
  static std::string PriceText(const ShopInfo& info);

  Kivra::Event<const ShopInfo&> OnShopItemClick;

 private:
  void OnClick();
  ShopInfo _info;
};

class ShopReward : public Kivra::Component {
  KIVRA_COMPONENT(ShopReward, Kivra::Component, image, count, ads, coins)
 public:
  Kivra::Ref<Kivra::UIImage> image;
  Kivra::Ref<Kivra::Text> count;
  Kivra::Sprite ads;
  Kivra::Sprite coins;

  void ShowRemoveAds();
  void ShowCoins(int cnt);
};

// Reward cells grow in over 0.25 s. The claim dialog carries the same
// behaviour itself; nothing in the game makes this view.
class PurchaseSucceed : public Kivra::Component {
  KIVRA_COMPONENT(PurchaseSucceed, Kivra::Component, rewards, claim, reward)
 public:
  Kivra::Ref<Kivra::Node> rewards;
  Kivra::Ref<MyButton> claim;
  Kivra::Ref<Kivra::Node> reward;  // the ShopReward template, inactive

  void ShowPurchaseSucceed(const ShopInfo& info);
  void Start() override;
  // Makes a cell under `parent` from `templateNode`, scaled in from 0.
  static ShopReward* AddCell(Kivra::Node* templateNode, Kivra::Node* parent);

  Kivra::Event<Kivra::Vec3> OnPurchaseClaimClick;

 private:
  void OnClaim();
  Kivra::Ref<Kivra::Node> _removeAds;
  Kivra::Ref<Kivra::Node> _coinsReward;
};

class RateUsStar : public Kivra::Component {
  KIVRA_COMPONENT(RateUsStar, Kivra::Component, id, star, button, normal, select)
 public:
  int32_t id = 1;
  Kivra::Ref<Kivra::UIImage> star;
  Kivra::Ref<MyButton> button;
  Kivra::Sprite normal;
  Kivra::Sprite select;

  void Start() override;
  // Filled up to the chosen star; the chosen one bounces.
  void UpdateStar(int32_t selectId);

  Kivra::Event<int32_t> OnRateUsStarClick;

 private:
  void OnClick() { OnRateUsStarClick.Invoke(id); }
};

}  // namespace MainGame
