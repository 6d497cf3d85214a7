/*
 * Shows a seven-day reward cycle and pays today's reward once for the free claim and once more
 * after an advertisement. Opening builds a DA_item per day from DailyawardMgr's pools, and the
 * manager's state picks the button: 0 the free claim, 1 the advertisement. Both claims go through
 * AddReward, which pays before the flights start, and are then recorded with the manager, so the
 * animations are display only. CloseStete holds back closing and the advertisement while its
 * button comes in, ADSState bars a second request while one is pending, and _closed lets an
 * opening be closed once.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"

#include <any>

#include "Engine/Core/Format.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using Kivra::Vec3;
using ZorvFramework::I18NMgr;

KIVRA_REGISTER_COMPONENT(DA_item)
ZORV_REGISTER_PANEL(DailyawardPanel, 0, 0)
ZORV_BIND_UI(DailyawardPanel, {"+CoinsView", &DailyawardPanel::CoinsView},
             {"+CoinsView/Normal/Count", &DailyawardPanel::CoinsText},
             {"+CoinsView/Normal/+FlyRewardItemPos", &DailyawardPanel::FlyRewardItemPos},
             {"Content/Top/+Close", &DailyawardPanel::Close}, {"Content/+RewardView", &DailyawardPanel::RewardView},
             {"Content/+Clanim", &DailyawardPanel::Clanim}, {"Content/+Claim2", &DailyawardPanel::Claim2},
             {"Content/+Claim2/Text/+Claim2play", &DailyawardPanel::Claim2play},
             {"Content/+Claim2/Text/+Claim2Loading", &DailyawardPanel::Claim2Loading},
             {"Content/+DA_item7", &DailyawardPanel::DA_item7}, {"+DA_item", &DailyawardPanel::DA_itemTemplate},
             {"+GiftParentTransform", &DailyawardPanel::GiftParentTransform},
             {"+ALLCloseView", &DailyawardPanel::ALLCloseView})

namespace {

constexpr int kRewardAdTypeDailyAward = 8;
// The configured type of a rewarded unit, as loads report it.
constexpr int32_t kRewardedUnit = 3;
// The claimed veil lets the day's rewards show through.
constexpr float kMaskAlpha = 0.55f;

const char* IconOf(RewardType type) {
  switch (type) {
    case RewardType::Coins:
      return "reward_coins";
    case RewardType::Undo:
      return "reward_undo";
    case RewardType::Solve:
      return "reward_solve";
    case RewardType::Shuffle:
      return "reward_shuffle";
    default:
      return "";
  }
}

// In the frame of the claim that records it, so a kill keeps both or neither.
void GrantNow(const std::vector<RewardInfo>& rewards) {
  // Coins and props go to different UserMgr calls, and an entry of type None is skipped. The
  // balance changes here, while the number on screen waits for ShowCoins when the first coin
  // lands.
  for (const RewardInfo& r : rewards) {
    if (r.type == RewardType::Coins)
      UserMgr::S().AddCoins(r.count, "DailyAward", false);
    else if (r.type != RewardType::None)
      UserMgr::S().AddProp(r.type, r.count, "DailyAward");
  }
}

}  // namespace

// ---- a day ---------------------------------------------------------------------------------

void DA_item::FillCell(Kivra::Node* cell, const RewardInfo& reward) {
  // Serves both the day tiles and the flying copy made in ShowFlyRewardItemProps, so a missing
  // Icon or Count child is passed over. Coins show a bare number such as 50, other rewards a
  // multiplier such as x2.
  if (!cell) return;
  cell->SetActive(true);
  if (Kivra::Node* icon = cell->Find("Icon"))
    if (auto* image = icon->GetComponent<Kivra::UIImage>())
      image->sprite = ZorvFramework::SpriteLoader::S().GetSpriteByName(IconOf(reward.type));
  if (Kivra::Node* count = cell->Find("Count"))
    if (auto* text = count->GetComponent<Kivra::Text>())
      text->text =
          reward.type == RewardType::Coins ? Kivra::Format("{0}", reward.count) : Kivra::Format("x{0}", reward.count);
}

void DA_item::Init(int index, std::vector<RewardInfo> data) {
  ItemIndex = index;
  m_RewardInfos = std::move(data);
  Kivra::Node* cells[] = {RewardItem1.Get(), RewardItem2.Get(), RewardItem3.Get()};
  // Day 7 shows up to three rewards, the other days up to two. This limits the display only: a
  // third reward on day 4 stays in m_RewardInfos, and AddReward still pays it.
  const size_t shown = index == 7 ? 3 : 2;
  for (size_t i = 0; i < 3; ++i) {
    if (!cells[i]) continue;
    if (i < shown && i < m_RewardInfos.size())
      FillCell(cells[i], m_RewardInfos[i]);
    else
      cells[i]->SetActive(false);
  }
  // A day of one reward shows it in the middle.
  if (m_RewardInfos.size() == 1 && cells[0]) {
    Kivra::RectTransform* rect = cells[0]->rectTransform();
    rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
  }
  // Must follow the assignment of ItemIndex, which SetState compares with the current day.
  SetState();
}

// Null when the tile has no such node; AddReward then starts the flight from the tile itself.
Kivra::Node* DA_item::CellOf(size_t i) const {
  Kivra::Node* cells[] = {RewardItem1.Get(), RewardItem2.Get(), RewardItem3.Get()};
  return cells[std::min<size_t>(i, 2)];
}

// Compares the tile with the current day. With day 3, tiles 1 and 2 get the veil and the claimed
// mark, tile 3 breathes and takes the highlighted background, and tiles 4 to 6 stay plain. Tile 7
// keeps its own background. Today's tile is not veiled here; that is left to playGetAnimtion and
// GetAdsReward.
void DA_item::SetState() {
  const int day = DailyawardMgr::GetDailyAwardCount();
  if (Title) Title->text = I18NMgr::GetCurStr("DailyReward_day", {ItemIndex});
  if (ItemIndex == day) playAnimtion();
  const bool claimed = ItemIndex < day;
  if (Mask) Mask->node()->SetActive(claimed);
  if (GetAnim) GetAnim->SetActive(claimed);
  if (Background && ItemIndex <= 6) Background->sprite = ItemIndex == day ? GetAnimSprite : NoGetAnimSprite;
}

// The breathing repeats without end (-1), so it runs until playGetAnimtion kills it.
Kivra::Routine DA_item::playAnimtion() {
  co_await Kivra::Seconds(0.25f);
  ZorvFramework::TweenHelper::DoBreathScale(node(), 1.05f, 0.6f, -1);
}

Kivra::Routine DA_item::playGetAnimtion() {
  co_await Kivra::Seconds(1.0f);
  // The breathing can be stopped at any point of its cycle, so the scale is put back to 1;
  // otherwise the tile could stay slightly enlarged, up to 1.05.
  Kivra::Tween::KillTarget(node());
  node()->SetLocalScale({1, 1, 1});
  if (Mask) {
    Mask->node()->SetActive(true);
    Mask->color.a = 0;
    Kivra::Tween::Fade(Mask.Get(), kMaskAlpha, 0.3f);
  }
  if (GetAnim) {
    GetAnim->SetActive(true);
    ZorvFramework::TweenHelper::DoPopAnim(GetAnim.Get(), true, 0.4f);
  }
}

// Veils the tile after the advertisement claim. It has no wait of its own, unlike playGetAnimtion,
// because AddReward hands it to the flights as the action to run at their end.
void DA_item::GetAdsReward() {
  if (Mask) {
    Mask->node()->SetActive(true);
    Mask->color.a = 0;
    Kivra::Tween::Fade(Mask.Get(), kMaskAlpha, 0.5f);
  }
  if (GetAnim) {
    GetAnim->SetActive(true);
    ZorvFramework::TweenHelper::DoPopAnim(GetAnim.Get(), true, 0.4f);
  }
}

// ---- the dialog ----------------------------------------------------------------------------

void DailyawardPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  // Cleared first, so that an opening without a close action cannot run one left from an earlier
  // opening.
  m_OnCloseCallback.reset();
  if (!args.empty())
    if (const auto* action = std::any_cast<ZorvFramework::UIAction>(&args[0])) m_OnCloseCallback = *action;
  _closed = false;
  ADSState = false;
  CloseStete = false;
  // The panel can be opened again while still subscribed, and a second entry would call OnAdLoaded
  // twice per load. OnClose removes the subscription.
  if (!AdsHelper::S().OnAdLoaded.Contains({this, &DailyawardPanel::OnAdLoaded}))
    AdsHelper::S().OnAdLoaded.Add(this, &DailyawardPanel::OnAdLoaded);
  InitUI();
  InitData();
}

void DailyawardPanel::ShowCoins() {
  if (CoinsText) CoinsText->text = Kivra::Format("{0}", UserMgr::S().Coins());
}

void DailyawardPanel::InitUI() {
  ShowCoins();
  if (Close) {
    Close->node()->SetActive(true);
    Close->onClick.Add(this, &DailyawardPanel::OnCloseClick);
  }
  if (ALLCloseView) ALLCloseView->onClick.Add(this, &DailyawardPanel::OnCloseClick);
  if (CoinsView) CoinsView->onClick.Add(this, &DailyawardPanel::OnCoinsClick);
  if (Clanim) Clanim->onClick.Add(this, &DailyawardPanel::OnFreeClaim);
  if (Claim2) Claim2->onClick.Add(this, &DailyawardPanel::OnAdsClaim);
  // State 0 shows the free claim and hides Close, state 1 brings in the advertisement button, and
  // any other state leaves just the closing controls. ALLCloseView shares OnCloseClick and is not
  // hidden here.
  const int state = DailyawardMgr::IsDailyAwardGetState();
  if (Clanim) Clanim->node()->SetActive(state == 0);
  if (Claim2) Claim2->node()->SetActive(false);
  if (Close) Close->node()->SetActive(state != 0);
  // Comes after Claim2 is hidden above, because the animation activates that button again.
  if (state == 1) PLayAdsBtnAnimation(true);
}

void DailyawardPanel::InitData() {
  if (DA_itemTemplate && RewardView) {
    // Days 1 to 6 are copies of one template placed in RewardView. Day 7 is a tile of its own in
    // the layout, so it is initialised separately below.
    for (int day = 1; day <= 6; ++day) {
      Kivra::Own<Kivra::Node> copy = Kivra::Clone(DA_itemTemplate.Get(), RewardView.Get());
      copy->SetName("Day" + std::to_string(day));
      copy->SetActive(true);
      if (auto* item = copy->GetComponent<DA_item>()) {
        item->Init(day, DailyawardMgr::GetDailyAwardPool(day));
        m_DA_Items.emplace_back(item);
      }
    }
    DA_itemTemplate->SetActive(false);
  }
  if (DA_item7) {
    DA_item7->Init(7, DailyawardMgr::GetDailyAwardPool(7));
    m_DA_Items.push_back(DA_item7);
  }
}

void DailyawardPanel::OnFreeClaim() {
  // The state is asked again at the tap, so a second tap after the claim is recorded pays nothing.
  if (_closed || DailyawardMgr::IsDailyAwardGetState() != 0) return;
  if (Clanim) Clanim->node()->SetActive(false);
  PLayAdsBtnAnimation(false);
  AddReward(DailyawardMgr::GetDailyAwardCount(), false);
  // Recorded only after AddReward has been given the current day and has paid it, all within this
  // one call.
  DailyawardMgr::IsDailyAwardGet();
  if (Close) Close->node()->SetActive(true);
  EventHelper::LogEvent("daily_reward_claim_click");
}

void DailyawardPanel::OnAdsClaim() {
  EventHelper::LogEvent("daily_reward_ad_click");
  // Still coming in (a second tap on the free claim lands here): the close
  // that follows the advertisement would be refused and leave no way out.
  if (ADSState || _closed || CloseStete) return;
  // Set before the request, because OnAdsAnswer clears it: an answer arriving inside the call
  // would otherwise be overwritten and the button left blocked. When no advertisement can be shown
  // it is cleared again below, so the player can retry.
  ADSState = true;
  if (AdsHelper::S().ShowRewardADS_Check_Replace(
          kRewardAdTypeDailyAward, false, Kivra::Callback<bool, std::string>(this, &DailyawardPanel::OnAdsAnswer))) {
    // Hidden while the advertisement runs. A failed answer brings the button back through
    // PLayAdsBtnAnimation(true).
    if (Claim2) Claim2->node()->SetActive(false);
    return;
  }
  ADSState = false;
  PanelHelper::ShowAdsFailed();
}

void DailyawardPanel::OnAdsAnswer(bool success, std::string format) {
  ADSState = false;
  if (!success) {
    PanelHelper::ShowAdsFailed();
    PLayAdsBtnAnimation(true);
    return;
  }
  // Once a day: a late second answer pays nothing more.
  if (DailyawardMgr::IsDailyAwardGetState() != 1) return;
  AddReward(DailyawardMgr::GetDailyAwardCount(), true);
  DailyawardMgr::IsDailyAwardGet();
  EndClose();
}

// Pays the whole reward list at once, then starts one flight per reward from the cell that shows
// it. With ads set, the tile is veiled as flights end; otherwise playGetAnimtion veils it on its
// own timer.
void DailyawardPanel::AddReward(int index, bool ads) {
  DA_item* tile = nullptr;
  for (auto& item : m_DA_Items)
    if (item && item->ItemIndex == index) tile = item.Get();
  // A missing tile costs only the animation: the rewards then come from the manager's pool and are
  // still paid.
  const std::vector<RewardInfo> rewards = tile ? tile->RewardInfos() : DailyawardMgr::GetDailyAwardPool(index);
  GrantNow(rewards);
  if (!tile) return;
  // The flights finish well after this method returns, so the callback holds a reference it can
  // test in case the tile has gone by then.
  Kivra::Ref<DA_item> ref(tile);
  for (size_t i = 0; i < rewards.size(); ++i) {
    Kivra::Node* cell = tile->CellOf(i);
    const Vec3 at = cell ? cell->position() : tile->node()->position();
    std::function<void()> done;
    if (ads)
      done = [ref] {
        if (ref) ref->GetAdsReward();
      };
    if (rewards[i].type == RewardType::Coins)
      ShowFlyRewardItemGold(at, done);
    else
      ShowFlyRewardItemProps(rewards[i], at, done);
  }
  if (!ads) tile->playGetAnimtion();
}

Kivra::Routine DailyawardPanel::ShowFlyRewardItemGold(Vec3 position, std::function<void()> action) {
  AudioHelper::S().PlaySoundShoot("add_coins");
  if (!Gold_obj || !GiftParentTransform || !FlyRewardItemPos) co_return;
  Kivra::Own<Kivra::Node> flight = Kivra::Clone(Gold_obj.Get(), GiftParentTransform.Get());
  flight->SetActive(true);
  flight->SetPosition(position);
  Kivra::Ref<Kivra::Node> keep(flight.Get());
  co_await Kivra::Seconds(0.5f);
  const Vec3 to = FlyRewardItemPos->position();
  bool first = true;
  for (size_t i = 0; keep && i < keep->childCount(); ++i) {
    Kivra::Node* coin = keep->child(i);
    Kivra::Ref<Kivra::Node> c(coin);
    Kivra::Tween::Move(coin, to, 0.5f)
        .SetEase(Kivra::Ease::InOutQuad)
        .SetDelay(0.1f * float(i))
        .OnComplete([this, c, first] {
          // Only the first coin refreshes the counter and tells listeners, so a flight of many
          // coins sends a single CoinsUpdate. That coin lands about 1 s after the start.
          if (first) {
            ShowCoins();
            ZorvFramework::EnumEventSystem::S().Send(GameEvent::CoinsUpdate);
          }
          if (c) c->SetActive(false);
        });
    first = false;
  }
  // Coin i lands 0.1 * i + 0.5 s after the moves begin, so this second covers indices 0 to 5; a
  // longer row of coins would need a longer wait.
  co_await Kivra::Seconds(1.0f);
  if (keep) keep->Destroy();
  co_await Kivra::Seconds(0.25f);
  if (action) action();
}

Kivra::Routine DailyawardPanel::ShowFlyRewardItemProps(RewardInfo reward, Vec3 position, std::function<void()> action) {
  AudioHelper::S().PlaySoundShoot("add_prop");
  if (!FlyRewardItem || !GiftParentTransform) co_return;
  Kivra::Own<Kivra::Node> fly = Kivra::Clone(FlyRewardItem.Get(), GiftParentTransform.Get());
  fly->SetActive(true);
  fly->SetPosition(position);
  DA_item::FillCell(fly.Get(), reward);
  Kivra::Tween::LocalMoveY(fly.Get(), fly->localPosition().y + 200, 1.0f);
  // The fade ends 0.85 s after the start (0.5 delay + 0.35), and action follows it. Without a
  // CanvasGroup there is nothing to wait for and action runs at once.
  if (auto* group = fly->GetComponent<Kivra::CanvasGroup>())
    co_await Kivra::Tween::Fade(group, 0, 0.35f).SetDelay(0.5f);
  if (action) action();
}

// Brings in the advertisement button and refuses closing and advertisement taps until it has
// settled: 1.2 s with state true (0.2 + 1.0), 3 s after a free claim (2.0 + 1.0). The longer wait
// lets the 1.75 s coin flight finish first.
Kivra::Routine DailyawardPanel::PLayAdsBtnAnimation(bool state) {
  CloseStete = true;
  if (Claim2) {
    Claim2->node()->SetActive(true);
    if (auto* group = Claim2->node()->GetComponent<Kivra::CanvasGroup>()) group->alpha = 0;
  }
  co_await Kivra::Seconds(state ? 0.2f : 2.0f);
  // Read after the wait, so the look matches what is loaded when the button appears. Either kind
  // of advertisement counts as ready.
  const bool ready = AdsHelper::S().IsRewardReady() || AdsHelper::S().IsInterstitialReady();
  if (Claim2play) Claim2play->SetActive(ready);
  if (Claim2Loading) Claim2Loading->SetActive(!ready);
  if (Claim2) {
    if (auto* group = Claim2->node()->GetComponent<Kivra::CanvasGroup>()) Kivra::Tween::Fade(group, 1, 0.3f);
    ZorvFramework::TweenHelper::DoPopAnim(Claim2->node(), true, 0.4f);
  }
  co_await Kivra::Seconds(1.0f);
  if (Claim2) ZorvFramework::TweenHelper::DoBreathScale(Claim2->node(), 1.05f, 0.6f, -1);
  CloseStete = false;
}

void DailyawardPanel::OnAdLoaded(int32_t type) {
  // Loads of other types do not switch the button from loading to play.
  if (type != kRewardedUnit) return;
  if (Claim2Loading) Claim2Loading->SetActive(false);
  if (Claim2play) Claim2play->SetActive(true);
}

void DailyawardPanel::OnClose() {
  AdsHelper::S().OnAdLoaded.Remove(this, &DailyawardPanel::OnAdLoaded);
  BaseDialogPanel::OnClose();
}

void DailyawardPanel::OnCloseClick() {
  // Refused closes run nothing; an accepted one runs the close action once.
  if (CloseStete || _closed || isAnimating()) return;
  _closed = true;
  CloseSelfPanel();
  if (m_OnCloseCallback) {
    // Moved to a local and cleared before the call, so the action cannot run twice and nothing of
    // the panel is touched once it has started.
    auto action = std::move(*m_OnCloseCallback);
    m_OnCloseCallback.reset();
    action();
  }
}

Kivra::Routine DailyawardPanel::EndClose() {
  if (Close) Close->node()->SetActive(false);
  // Two seconds outlast the 1.75 s coin flight, so the tile is marked before the dialog goes. The
  // close goes through OnCloseClick and its checks, so the close action runs here too.
  co_await Kivra::Seconds(2.0f);
  OnCloseClick();
}

void DailyawardPanel::OnCoinsClick() {
  ZorvFramework::UIMgr::S()->OpenDialogPanel(ZorvFramework::UIDataTable::StringHash("ShopPanel"),
                                             ZorvFramework::UIMgr::DialogShowType::ShowNew, true, {});
}

}  // namespace MainGame
