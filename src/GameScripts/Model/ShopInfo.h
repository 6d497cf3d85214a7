#pragma once
// One product of the shop catalogue ("shop_config"), in catalogue order.
#include <cstdint>
#include <string>

#include "Engine/Core/Fields.h"

namespace MainGame {

struct ShopInfo {
  std::string id;
  int32_t coins = 0;
  // 1: the product removes advertisements.
  int32_t removeAds = 0;
  // In the catalogue's currency; shown as "${0}" when the store gives no local price.
  float price = 0;
  // The attribution token tracked on purchase.
  std::string adjust;
  // As the store numbers them: 0 consumable, 1 non-consumable, 2 subscription.
  int32_t productType = 0;
  // The store's price text, filled at run time; not in the file.
  std::string localPrice;

  int32_t GetProductType() const { return productType; }
  void UpdateLocalPrice(std::string local) { localPrice = std::move(local); }
  bool IsRemoveAds() const { return removeAds == 1; }

  KIVRA_FIELDS(ShopInfo, id, coins, removeAds, price, adjust, productType)
};

}  // namespace MainGame
