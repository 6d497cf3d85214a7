/*
 * Runs three separate dialogs that share little beyond the advertisement helper. The slot offer
 * and the level box both follow one pattern: a tap asks for an advertisement, the answer arrives
 * later in a callback, and a flag taken with std::exchange lets the reward through once. The level
 * box also has an entrance, in which the box flies in and its animation event brings up the
 * buttons. The basket tip grants nothing; it picks which child to show and, for a success, ignores
 * taps for a short while.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/PlayDialogs.h"

#include <optional>

#include "Engine/Animation/Skeleton/AnimationState.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace MainGame {

ZORV_REGISTER_PANEL(AddCardsPanel, 0, 0)
ZORV_BIND_UI(AddCardsPanel, {"Content/+GetBtn", &AddCardsPanel::GetBtn_},
             {"Content/+GetBtn/+Imageads", &AddCardsPanel::Imageads},
             {"Content/+GetBtn/+Loading", &AddCardsPanel::Loading}, {"Content/+Close", &AddCardsPanel::Close})
ZORV_REGISTER_PANEL(LevelRewardPanel, 0, 0)
ZORV_BIND_UI(LevelRewardPanel, {"Content", &LevelRewardPanel::Content}, {"Content/Box", &LevelRewardPanel::Box},
             {"Content/RewardList", &LevelRewardPanel::RewardList},
             {"Content/RewardList/Reward", &LevelRewardPanel::Reward}, {"Content/Five", &LevelRewardPanel::Five},
             {"Content/Claim", &LevelRewardPanel::Claim}, {"Content/Claim2", &LevelRewardPanel::Claim2},
             {"Content/Box/Anim", &LevelRewardPanel::BoxAnim}, {"Content", &LevelRewardPanel::TL},
             {"Content/RewardList", &LevelRewardPanel::TLDouble})
ZORV_REGISTER_PANEL(VictoryBasketPanel, 0, 0)
ZORV_BIND_UI(VictoryBasketPanel, {"+TipsViewSum", &VictoryBasketPanel::TipsViewSum},
             {"Sum/+FailResurrection", &VictoryBasketPanel::FailResurrection})

namespace {
// The board and the basket manager open these two by name.
[[maybe_unused]] const auto* const kBoxRegistered = LevelRewardPanel::UIInfoConfig();
[[maybe_unused]] const auto* const kBasketRegistered = VictoryBasketPanel::UIInfoConfig();

// Either kind of advertisement counts as ready. The same test picks the look of the slot button
// and decides whether a tap may ask for an advertisement.
bool AdReady() { return AdsHelper::S().IsRewardReady() || AdsHelper::S().IsInterstitialReady(); }
}  // namespace

// ---- extra slot ----------------------------------------------------------------------------------

void AddCardsPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  // Once per object, however often it opens.
  if (!std::exchange(_bound, true)) {
    if (Close)
      Close->onClick.Add(this, [this] {
        if (isAnimating()) return;
        if (UserData* data = UserData::S()) data->Event_Cards_Handle("Ads_Extra_Slot_Pop_Close");
        CloseSelfPanel();
      });
    if (GetBtn_) GetBtn_->onClick.Add(this, &AddCardsPanel::GetBtn);
  }
  if (UserData* data = UserData::S()) data->Event_Cards_Handle("Ads_Extra_Slot_Pop_Show");
  // Read once at opening to choose between the advertisement icon and the loading mark; GetBtn
  // tests again at the tap, since readiness can change in between.
  const bool ready = AdReady();
  if (Imageads) Imageads->SetActive(ready);
  if (Loading) Loading->SetActive(!ready);
}

void AddCardsPanel::GetBtn() {
  // The slot has been granted, so a late tap must not start another advertisement.
  if (_paid) return;
  // With nothing ready the show call is skipped by the short circuit; a refused show call ends in
  // the same failure message.
  if (!AdReady() || !AdsHelper::S().ShowRewardADS_Check_Replace(
                        13, false, Kivra::Callback<bool, std::string>(this, &AddCardsPanel::Card_Click_Event)))
    PanelHelper::ShowAdsFailed();
}

// A failed answer leaves _paid unset, so the player can try again from the open dialog. Only the
// first successful answer sends the slot event; a repeated one stops at the exchange.
void AddCardsPanel::Card_Click_Event(bool b, std::string s) {
  (void)s;
  if (!b) {
    PanelHelper::ShowAdsFailed();
    return;
  }
  if (std::exchange(_paid, true)) return;
  // The slot first: the dialog may already be gone.
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::AddCardsCountState);
  if (IsAlive()) CloseSelfPanel();
}

// ---- level box -----------------------------------------------------------------------------------

LevelRewardPanel::Offer LevelRewardPanel::OfferOf(int group) {
  // The pair is multiplier, then coins. Groups 2 and 4 pay 20 plain or 5 * 20 = 100 with the
  // advertisement, groups 3 and 5 pay 50 or 2 * 50 = 100, and any other group pays 20 or 40.
  if (group == 2 || group == 4) return {5, 20};
  if (group == 3 || group == 5) return {2, 50};
  return {2, 20};
}

void LevelRewardPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  // The first argument, if it is a position, is where the box starts its flight; otherwise _pos
  // keeps its value, the origin at first.
  if (!args.empty())
    if (const Kivra::Vec3* p = std::any_cast<Kivra::Vec3>(&args[0])) _pos = *p;
  _claimed = false;
  const int group = ABTestMgr::S().GetABTestGroup("test_keyreward_no");
  const Offer offer = OfferOf(group);
  _multiple = offer.multiple;
  _coins = offer.coins;
  _info = RewardInfo(RewardType::Coins, 0, _coins);
  _time = JumpSpan(skeletonAsset.Get());
  if (Reward) Reward->InitRewardInfo(_info);
  if (Box) Box->SetPosition(_pos);
  if (RewardList) RewardList->SetActive(false);
  if (Claim) Claim->node()->SetActive(false);
  if (Claim2) Claim2->node()->SetActive(false);
  if (Content) Content->alpha = 0;
  if (Claim) Claim->onClick.Add(this, &LevelRewardPanel::OnClaimClick);
  if (Claim2) Claim2->onClick.Add(this, &LevelRewardPanel::OnClaim2Click);
  if (BoxAnim && BoxAnim->state()) BoxAnim->state()->event.Add(this, &LevelRewardPanel::OnSkeletonEvent);
  // This node goes with the groups whose multiplier is 5.
  if (Five) Five->SetActive(group == 2 || group == 4);
  // Comes last: it needs the flight time and the start position set, and the animation listener
  // must be in place before the animation that raises "uiAnim" begins.
  Enter();
}

// Takes the first and last "jump" in list order, so it relies on the events being sorted by time.
// Jumps at 0.2, 0.5 and 0.9 give 0.7; a single jump is both first and last and gives 0, as does a
// missing asset or animation.
float LevelRewardPanel::JumpSpan(const Kivra::SkeletonData* data) {
  const Kivra::SkeletonAnimation* open = data ? data->FindAnimation("BoxMoveOpen") : nullptr;
  if (!open) return 0;
  std::optional<float> first, last;
  for (const Kivra::SkeletonEvent& e : open->events)
    if (e.name() == "jump") {
      if (!first) first = e.time;
      last = e.time;
    }
  return first && last ? *last - *first : 0;
}

Kivra::Routine LevelRewardPanel::Enter() {
  // The fade is not awaited, so it runs alongside the box animation and the flight.
  if (Content) Kivra::Tween::Fade(Content.Get(), 1, 1.0f);
  if (BoxAnim && BoxAnim->state()) BoxAnim->state()->SetAnimation(0, "BoxMoveOpen", false);
  if (Box) co_await Kivra::Tween::LocalMove(Box.Get(), {0, 0, 0}, _time);
  // Without its animation the box lands as the flight ends.
  if (!BoxAnim || !BoxAnim->state()) OnBoxLanded();
}

void LevelRewardPanel::OnSkeletonEvent(Kivra::TrackEntry* trackEntry, const Kivra::SkeletonEvent& e) {
  (void)trackEntry;
  if (e.name() == "uiAnim") OnBoxLanded();
}

void LevelRewardPanel::OnBoxLanded() {
  if (RewardList) RewardList->SetActive(true);
  if (Claim) Claim->node()->SetActive(true);
  if (Claim2) Claim2->node()->SetActive(true);
  // Without a timeline nothing would scale the buttons up again, so the return stands before they
  // are shrunk to zero.
  if (!TL) return;
  // Each pops in at its turn in the timeline.
  for (Kivra::Button* b : {Claim.Get(), Claim2.Get()})
    if (b) b->node()->SetLocalScale({0, 0, 1});
  TL->Play();
}

// Pays _info.count as it stands, which is the plain amount until an advertisement answer
// multiplies it. Taking _claimed first turns away a second tap and a late advertisement answer.
void LevelRewardPanel::OnClaimClick() {
  if (std::exchange(_claimed, true)) return;
  LevelRandomRewardMgr::S().UpdateReward();
  AddReward();
  const Kivra::Vec3 at = Reward ? Reward->node()->position() : Kivra::Vec3{};
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::ReceiveLevelRandomReward, {at});
  CloseSelfPanel();
  EventHelper::LogEvent("KeyReward_click_NoAds");
}

void LevelRewardPanel::OnClaim2Click() {
  // Only tested here, not set: the advertisement may fail or be broken off, and the plain claim
  // must then still work.
  if (_claimed) return;
  if (!AdsHelper::S().ShowRewardADS_Check_Replace(
          10, false, Kivra::Callback<bool, std::string>(this, &LevelRewardPanel::OnAdAnswer)))
    PanelHelper::ShowAdsFailed();
  EventHelper::LogEvent("KeyReward_click_Ads");
}

void LevelRewardPanel::OnAdAnswer(bool reward, std::string format) {
  (void)format;
  // The callback tests the claim too: a plain claim may have run meanwhile.
  if (!reward || _claimed) return;
  if (TLDouble) TLDouble->Play();
  // The larger count is written before RewardAndClose, because AddReward pays whatever _info
  // holds; for group 2 that is 5 * 20 = 100.
  _info.count = _multiple * _coins;
  if (Reward) Reward->InitRewardInfo(_info);
  RewardAndClose();
  EventHelper::LogEvent("KeyReward_success_Ads");
}

// The claim is taken and the coins are added before the one-second wait, so the plain button
// cannot pay again during it and the payment does not depend on the wait finishing. The wait
// leaves the multiplied amount on show before the event and the close.
Kivra::Task<> LevelRewardPanel::RewardAndClose() {
  if (std::exchange(_claimed, true)) co_return;
  LevelRandomRewardMgr::S().UpdateReward();
  AddReward();
  co_await Kivra::Seconds(1.0f);
  const Kivra::Vec3 at = Reward ? Reward->node()->position() : Kivra::Vec3{};
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::ReceiveLevelRandomReward, {at});
  CloseSelfPanel();
}

// OnPanelOpen always builds _info as coins, so this dialog takes the first branch; a type outside
// both branches grants nothing.
void LevelRewardPanel::AddReward() {
  if (_info.type == RewardType::Coins)
    UserMgr::S().AddCoins(_info.count, "RandomReward", false);
  else if (_info.type == RewardType::Undo || _info.type == RewardType::Solve || _info.type == RewardType::Shuffle)
    UserMgr::S().AddProp(_info.type, _info.count, "RandomReward");
}

// ---- victory basket ------------------------------------------------------------------------------

void VictoryBasketPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  // Not the dialog base's opening: no mask and no pop-in for this tip.
  AbstractPanel::OnPanelOpen(args);
  if (!args.empty())
    if (const auto* type = std::any_cast<VictoryBasketMgr::OpenType>(&args[0])) openType = *type;
  // Everything is hidden first, so each branch below has to switch on just what it shows. The
  // failure view needs its parent switched on too, as that was hidden here with the other
  // children.
  for (const auto& child : node()->children()) child->SetActive(false);
  if (openType == VictoryBasketMgr::OpenType::Fail) {
    if (FailResurrection) {
      FailResurrection->parent()->SetActive(true);
      FailResurrection->SetActive(true);
    }
    return;
  }
  if (TipsViewSum) {
    TipsViewSum->node()->SetActive(true);
    TipsViewSum->onClick.Add(this, &VictoryBasketPanel::OnTipsClick);
  }
  ArmTip();
}

// Taps within the first 2.6 seconds are ignored, so a tap left over from play does not dismiss the
// tip unseen. OnTipsClick clears the flag again, so a second tap cannot close twice.
Kivra::Routine VictoryBasketPanel::ArmTip() {
  CloseTipsClick = false;
  co_await Kivra::Seconds(2.6f);
  CloseTipsClick = true;
}

void VictoryBasketPanel::OnTipsClick() {
  if (!CloseTipsClick) return;
  CloseTipsClick = false;
  if (TipsViewSum) TipsViewSum->node()->SetActive(false);
  CloseSelfPanel();
}

}  // namespace MainGame
