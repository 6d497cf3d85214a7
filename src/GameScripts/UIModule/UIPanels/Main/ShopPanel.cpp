/*
 * Builds the shop's cells, hides the coin packs that do not fit behind a "more" row, and starts a
 * purchase when a cell is tapped. Opening runs InitView, InitCells and InitContentSize in that
 * order, because the last one lays out the cells the second has made. A tap stores its product in
 * _info, and a later PurchaseClaim event is compared with it to choose between a plain balance
 * refresh and the coin flight. _coins holds the balance last shown, which is where the next
 * count-up starts.
 */
#include "GameScripts/UIModule/UIPanels/Main/ShopPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "Engine/Scene/Template.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Shop/ShopCells.h"
#include "GameScripts/UIModule/Components/Widgets/AddCoinsAnim.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using ZorvFramework::EnumEventSystem;
using ZorvFramework::TweenHelper;

ZORV_REGISTER_PANEL(ShopPanel, 0, 0)
ZORV_BIND_UI(ShopPanel, {"SafeArea/+Back", &ShopPanel::Back},
             {"SafeArea/Top/Coins/+CoinsCount", &ShopPanel::CoinsCount},
             {"SafeArea/Top/Undo/+UndoCount", &ShopPanel::UndoCount},
             {"SafeArea/Top/Solve/+SolveCount", &ShopPanel::SolveCount},
             {"SafeArea/Top/Shuffle/+ShuffleCount", &ShopPanel::ShuffleCount}, {"SafeArea/+Items", &ShopPanel::Items},
             {"SafeArea/+Items/Viewport/Content/+Others", &ShopPanel::Others},
             {"SafeArea/+Items/Viewport/Content/+Others/+Next", &ShopPanel::Next})

void ShopPanel::OnUIInit() {
  AbstractPanel::OnUIInit();
  if (Back) Back->AddListener(this, &ShopPanel::OnBackClick);
  if (Next) Next->AddListener(this, &ShopPanel::OnNextClick);
}

void ShopPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  InitView();
  InitCells();
  InitContentSize();
  _events = Kivra::Make<ZorvFramework::EventRegister>(&EnumEventSystem::S());
  _events->Register(GameEvent::PurchaseClaim, {this, &ShopPanel::OnPurchaseClaimClick});
  EventHelper::LogEvent("Shop_Page_Show");
  EnumEventSystem::S().Send(GameEvent::ResurrectionHandle, {2});
}

void ShopPanel::OnClose() {
  AbstractPanel::OnClose();
  EnumEventSystem::S().Send(GameEvent::ResurrectionHandle, {3});
  _events.Reset();
}

void ShopPanel::InitView() {
  _coins = UserMgr::S().Coins();
  if (CoinsCount) CoinsCount->text = fmt::format("{}", _coins);
  if (UndoCount) UndoCount->text = fmt::format("{}", SaveData::BackCount());
  if (SolveCount) SolveCount->text = fmt::format("{}", SaveData::SolveCount());
  if (ShuffleCount) ShuffleCount->text = fmt::format("{}", SaveData::ShuffleCount());
}

void ShopPanel::InitCells() {
  // Cells left from an earlier opening go first, so that reopening does not double the list.
  for (auto& item : _items)
    if (item) item->node()->Destroy();
  _items.clear();
  _hasRemoveAds = false;
  int coinIndex = 0;
  for (const ShopInfo& info : PurchaseHelper::S().GetShopInfos(true)) {
    Kivra::Node* from = info.IsRemoveAds() ? ads.Get() : coins.Get();
    if (info.IsRemoveAds() && SaveData::RemoveAds()) continue;
    if (!from || !content) continue;
    Kivra::Own<Kivra::Node> cell = Kivra::Clone(from, content.Get());
    auto* item = cell ? cell->GetComponent<ShopItem>() : nullptr;
    if (!item) continue;
    cell->SetActive(true);
    // Only coin packs use up an index: pack, remove-ads, pack are numbered 0, -1, 1.
    item->Init(info, info.IsRemoveAds() ? -1 : coinIndex++);
    if (info.IsRemoveAds()) _hasRemoveAds = true;
    item->OnShopItemClick.Add(this, &ShopPanel::OnShopItemClick);
    _items.emplace_back(item);
  }
  if (Others) Others->SetAsLastSibling();
}

// Tests whether all the cells fit, and if not, gives up 94 for the "more" row and counts packs at
// 212 each. With a height of 1200 and five packs, 972 is available against 1116 needed; 878 then
// remains, and four packs bring it to 30, so four are visible. A height of 0 shows no pack, just
// the "more" row.
ShopPanel::Fit ShopPanel::FitCells(float viewHeight, int cellCount, bool hasRemoveAds) {
  Fit fit;
  float available = viewHeight - 216.0f - 12.0f - (hasRemoveAds ? 372.0f : 0.0f);
  const float needed = 226.0f * float(cellCount) - (hasRemoveAds ? 226.0f : 14.0f);
  const int packs = cellCount - (hasRemoveAds ? 1 : 0);
  if (available >= needed) {
    fit.visiblePacks = packs;
    return fit;
  }
  fit.showAll = false;
  available -= 94.0f;
  for (int i = 0; i < packs; ++i) {
    available -= 212.0f;
    // Once the remainder is negative it stays negative, so later packs are not counted and no
    // break is needed.
    if (available >= 0) ++fit.visiblePacks;
  }
  return fit;
}

void ShopPanel::InitContentSize() {
  float height = 0;
  if (Items)
    if (auto* rt = Items->node()->rectTransform()) height = rt->rect().height;
  const Fit fit = FitCells(height, int(_items.size()), _hasRemoveAds);
  _showAll = fit.showAll;
  int pack = 0;
  for (auto& item : _items) {
    // The remove-ads cell is never hidden and takes no place in the pack count; FitCells has
    // already set its height aside.
    if (!item || item->IsRemoveAds()) continue;
    item->node()->SetActive(fit.showAll || pack++ < fit.visiblePacks);
  }
  if (Others) {
    Others->SetAsLastSibling();
    Others->SetActive(!fit.showAll);
  }
}

void ShopPanel::OnBackClick() {
  CloseSelfPanel();
  EnumEventSystem::S().Send(GameEvent::DialogClosed);
  EventHelper::LogEvent("Shop_Return");
}

void ShopPanel::OnNextClick() {
  if (Others) Others->SetActive(false);
  for (auto& item : _items)
    if (item) item->node()->SetActive(true);
  // Records that the player expanded the list, so a later remove-ads claim does not fold it again.
  _showAll = true;
}

void ShopPanel::OnShopItemClick(const ShopInfo& info) {
  // Remembered even when offline, since OnPurchaseClaimClick matches the claim against the last
  // product tapped.
  _info = info;
  const bool net = GameUtilities::NetAvailable();
  if (net) {
    PurchaseHelper::S().Purchase(info.id);
  } else {
    if (auto* ui = ZorvFramework::UIMgr::S())
      ui->OpenPanel<PurchaseStatePanel>(ZorvFramework::UIArgs{4, PurchaseState::NetworkError});
    EventHelper::LogEvent("Shop_NoInternet_Pop_Show", "id", Kivra::Value(info.id));
  }
  EventParamMap args;
  args["coinnow"] = Kivra::Value(UserMgr::S().Coins());
  args["net"] = Kivra::Value(net ? "yes" : "no");
  args["id"] = Kivra::Value(info.id);
  EventHelper::LogEvent("Shop_Click_Buy", std::move(args));
}

void ShopPanel::OnPurchaseClaimClick(int, const ZorvFramework::EventParams& params) {
  const auto claimed = ZorvFramework::EventArg<ShopInfo>(params, 0);
  // A claim for a product other than the last one tapped here takes effect without the coin
  // flight.
  if (!_info || claimed.id != _info->id) {
    UserMgr::S().NotifyUpdateCoins();
    if (claimed.IsRemoveAds()) AdsHelper::S().DoRemoveAds();
    return;
  }
  if (claimed.IsRemoveAds()) {
    for (auto it = _items.begin(); it != _items.end(); ++it) {
      if (!*it || !(*it)->IsRemoveAds()) continue;
      (*it)->node()->Destroy();
      // Erasing invalidates the iterator, so the loop must end right after it.
      _items.erase(it);
      break;
    }
    _hasRemoveAds = false;
    AdsHelper::S().DoRemoveAds();
    // Without the remove-ads cell more packs may fit. At a height of 1200 with four packs, two
    // were visible beside it; now 972 is available against 890 needed, so all four show.
    if (!_showAll) InitContentSize();
  }
  PlayAddCoinsAnim(anim ? anim->position() : Kivra::Vec3{});
}

Kivra::Task<> ShopPanel::PlayAddCoinsAnim(Kivra::Vec3 pos) {
  if (_anim) _anim->Destroy();
  if (addCoins && anim)
    _anim = AddCoinsAnim::Launch(*addCoins, anim.Get(), pos, coinsTarget ? coinsTarget->position() : pos);
  AudioHelper::S().PlaySoundShoot("add_coins");
  co_await Kivra::Seconds(0.8f);
  const int from = _coins;
  // The balance is read after the wait, so coins credited during those 0.8 seconds are part of the
  // count-up.
  const int to = UserMgr::S().Coins();
  // The callback captures its own reference to the label instead of the panel, and tests it at
  // each step.
  Kivra::Ref<Kivra::Text> label = CoinsCount;
  co_await TweenHelper::DoFloat(float(from), float(to), 0.5f, [label](float v) {
    if (label) label->text = fmt::format("{}", int(std::lround(v)));
  }).Completion();
  // The next count-up starts from this value, and the notification goes out only once the label
  // shows the final balance.
  _coins = to;
  if (CoinsCount) CoinsCount->text = fmt::format("{}", _coins);
  UserMgr::S().NotifyUpdateCoins();
}

}  // namespace MainGame
