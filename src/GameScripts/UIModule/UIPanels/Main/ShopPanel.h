#pragma once
// The full-screen shop: the balance and the prop counts, the coin packs and,
// while advertisements are on, the remove-ads product; a tap buys, and a
// purchase claimed here flies its coins to the balance.
#include <vector>

#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/ScrollRect.h"
#include "GameScripts/Model/ShopInfo.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class ShopItem;

class ShopPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(ShopPanel, ZorvFramework::AbstractPanel, content, ads, coins, addCoins, coinsTarget, anim)
  ZORV_UI_INFO(ShopPanel)
 public:
  Kivra::Ref<Kivra::Node> content;       // parent of the cells
  Kivra::Ref<Kivra::Node> ads;           // the remove-ads cell template, inactive
  Kivra::Ref<Kivra::Node> coins;         // the coin-pack cell template, inactive
  Kivra::Own<Kivra::Template> addCoins;  // the coin flight (AddCoinsAnim)
  Kivra::Ref<Kivra::Node> coinsTarget;
  Kivra::Ref<Kivra::Node> anim;

  void AutoUIInit() override;
  void OnUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;

  // The layout's arithmetic: how many coin-pack cells fit an `available`
  // height, the "more" row showing when not all do.
  struct Fit {
    bool showAll = true;
    int visiblePacks = 0;
  };
  static Fit FitCells(float viewHeight, int cellCount, bool hasRemoveAds);

  const std::vector<Kivra::Ref<ShopItem>>& items() const { return _items; }
  bool showAll() const { return _showAll; }

 private:
  void InitView();
  void InitCells();
  void InitContentSize();
  void OnBackClick();
  void OnNextClick();
  void OnShopItemClick(const ShopInfo& info);
  void OnPurchaseClaimClick(int key, const ZorvFramework::EventParams& params);
  Kivra::Task<> PlayAddCoinsAnim(Kivra::Vec3 pos);

  std::optional<ShopInfo> _info;
  std::vector<Kivra::Ref<ShopItem>> _items;
  bool _hasRemoveAds = false;
  Kivra::Ref<Kivra::Node> _anim;
  int _coins = 0;
  bool _showAll = true;
  Kivra::Own<ZorvFramework::EventRegister> _events;

  Kivra::Ref<MyButton> Back;
  Kivra::Ref<Kivra::Text> CoinsCount;
  Kivra::Ref<Kivra::Text> UndoCount;
  Kivra::Ref<Kivra::Text> SolveCount;
  Kivra::Ref<Kivra::Text> ShuffleCount;
  Kivra::Ref<Kivra::ScrollRect> Items;
  Kivra::Ref<Kivra::Node> Others;
  Kivra::Ref<MyButton> Next;
};

}  // namespace MainGame
