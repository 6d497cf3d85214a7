/*
 * Drives the daily rush's icon and the reward rows of its dialog, both reading their numbers from
 * UserData. The icon turns the claimed and reached counts into a claim badge, a progress bar or a
 * countdown. A row is set up by Init, after which CheckReward pays a reached step and plays its
 * flights. Payment and the stored state come before any animation, so a row closed halfway has
 * still paid. A step's state goes from 0, unpaid, to 1, claimed, or to 2, paid with an ad bonus
 * still open.
 */
#include "GameScripts/UIModule/Components/Daily/DailyRushWidgets.h"

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Random.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Daily/DailyRushCountdown.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyRushPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using ZorvFramework::EngineEventID;
using ZorvFramework::EnumEventSystem;
using ZorvFramework::I18NMgr;

KIVRA_REGISTER_COMPONENT(DailIconBtn)
KIVRA_REGISTER_COMPONENT(RewardViewItem)

namespace {
constexpr int kRewardAdTypeDailyRush = 9;
// A claimed row stays readable under its veil.
constexpr float kClaimedVeil = 0.6f;
UserData& Rush() { return *UserData::S(); }
}  // namespace

// ---- the icon ----------------------------------------------------------------------------

void DailIconBtn::OnEnable() {
  // Enabling happens many times, but the click listener is added once and stays through OnDisable.
  if (!std::exchange(_bound, true) && button) button->onClick.Add(this, &DailIconBtn::OnClick);
  EnumEventSystem::S().Register(GameEvent::DailyRushPanelClose,
                                ZorvFramework::OnEvent(this, &DailIconBtn::OnRushClosed));
  EnumEventSystem::S().Register(EngineEventID::OnLanguageChange,
                                ZorvFramework::OnEvent(this, &DailIconBtn::OnLanguageChange));
}

void DailIconBtn::OnDisable() {
  EnumEventSystem::S().UnRegister(GameEvent::DailyRushPanelClose,
                                  ZorvFramework::OnEvent(this, &DailIconBtn::OnRushClosed));
  EnumEventSystem::S().UnRegister(EngineEventID::OnLanguageChange,
                                  ZorvFramework::OnEvent(this, &DailIconBtn::OnLanguageChange));
}

// A reached count of 0 makes InitState read the stored one.
void DailIconBtn::OnRushClosed(int, const ZorvFramework::EventParams&) { InitState(0, false); }

void DailIconBtn::OnLanguageChange(int, const ZorvFramework::EventParams&) {
  if (ClaimText) ClaimText->text = I18NMgr::GetCurStr("DailyRush_Claim");
  // Progress such as 3/5 and the countdown hold no words, so only the finished text needs
  // translating again.
  if (claimedLevel >= UserData::MaxDailyRushCount && TimeText) TimeText->text = I18NMgr::GetCurStr("DailyRush_Finish");
}

// Looks for a step whose threshold lies above the claimed count and not above the reached one. For
// a threshold of 5, claimed 3 and reached 6 match; claimed 5 does not.
bool DailIconBtn::HasUnclaimedReward(int claimed, int reached) {
  for (int n = 1; n <= 10; ++n) {
    const int t = Rush().GetDailyRushlLevelid(n);
    if (claimed < t && t <= reached) return true;
  }
  return false;
}

void DailIconBtn::InitState(int reached, bool animate) {
  ++_countdown;  // a countdown runs only while the home icon shows the time left
  ClaimState = false;
  claimedLevel = Rush().GetDailyRushShowA_count();
  reachedLevel = reached == 0 ? Rush().GetDailyRushCount() : reached;
  if (HasUnclaimedReward(claimedLevel, reachedLevel) && claimedLevel != reachedLevel) {
    if (ClaimText) ClaimText->text = I18NMgr::GetCurStr("DailyRush_Claim");
    if (Claim) Claim->SetActive(true);
    if (Time) Time->SetActive(false);
    ClaimState = true;
    // The bar is full while a reward waits, whatever the progress in the next step.
    JinDuAnimation(1, 0.5f);
    if (IconSkeleton) ZorvFramework::TweenHelper::DoBreathScale(IconSkeleton.Get(), 1.08f, 0.5f, -1);
    SaveData::SetGetDailyRushRewardState(true);
    return;
  }
  if (Claim) Claim->SetActive(false);
  if (Time) Time->SetActive(true);
  // Progress inside the step that the shown count is in.
  int left = reachedLevel;
  for (int n = 1; n <= 10; ++n) {
    MaxRushCount = UserData::GetMappedValue(n);
    if (left <= MaxRushCount) break;
    left -= MaxRushCount;
  }
  reachedLevel = left;
  if (TimeText) TimeText->text = Kivra::Format("{0}/{1}", reachedLevel, MaxRushCount);
  JinDuAnimation(MaxRushCount > 0 ? float(reachedLevel) / float(MaxRushCount) : 0, animate ? 0.5f : 0);
  // With everything claimed, the finished text and a full bar replace the progress just set, and
  // no countdown is started.
  if (claimedLevel >= UserData::MaxDailyRushCount) {
    if (Claim) Claim->SetActive(false);
    if (Time) Time->SetActive(true);
    if (TimeText) TimeText->text = I18NMgr::GetCurStr("DailyRush_Finish");
    JinDuAnimation(1, 0);
    return;
  }
  if (reachedLevel == MaxRushCount) {
    // An exact threshold starts the next step at 0.
    int count = Rush().GetDailyRushCount();
    // Here the comparison is strict and the stored total is used: with steps of 3 and 5, a total
    // of 3 moves on and reads 0/5.
    for (int n = 1; n <= 10; ++n) {
      MaxRushCount = UserData::GetMappedValue(n);
      if (count < MaxRushCount) break;
      count -= MaxRushCount;
    }
    reachedLevel = count;
    if (TimeText) TimeText->text = Kivra::Format("{0}/{1}", reachedLevel, MaxRushCount);
    JinDuAnimation(MaxRushCount > 0 ? float(reachedLevel) / float(MaxRushCount) : 0, animate ? 0.25f : 0);
  }
  // The countdown takes over the text from the next frame on, while the bar keeps its progress.
  if (ISHomtBtn) {
    if (Claim) Claim->SetActive(false);
    if (Time) Time->SetActive(true);
    CheckTimeRange();
  }
}

void DailIconBtn::InitLast() { InitState(Rush().GetDailyRushCount() - 1, false); }

// Sets whichever bars are present. When jindu1 or jindu2 exists it takes the place of jindu and
// gets its amount at once, without a tween. An amount of 0 or less hides the bars, and the parents
// of the variants with them.
void DailIconBtn::JinDuAnimation(float toFillAmount, float duration) {
  Kivra::UIImage* variants[] = {jindu1.Get(), jindu2.Get()};
  if (toFillAmount <= 0) {
    if (jindu) jindu->node()->SetActive(false);
    for (auto* v : variants)
      if (v) {
        if (v->node()->parent()) v->node()->parent()->SetActive(false);
        v->node()->SetActive(false);
      }
    return;
  }
  if (jindu) {
    jindu->node()->SetActive(true);
    if (duration <= 0)
      jindu->fillAmount = toFillAmount;
    else
      Kivra::Tween::Fill(jindu.Get(), toFillAmount, duration);
  }
  bool any = false;
  for (auto* v : variants)
    if (v) {
      any = true;
      if (v->node()->parent()) v->node()->parent()->SetActive(true);
      v->node()->SetActive(true);
      v->fillAmount = toFillAmount;
    }
  if (any && jindu) jindu->node()->SetActive(false);
}

Kivra::Routine DailIconBtn::CheckTimeRange() {
  // Each run holds its own number. If a loop holds 4, InitState raises the counter to 5 and the
  // new loop takes 6; the old one sees the difference when it wakes and ends, so two never write
  // the text together.
  const uint32_t mine = ++_countdown;
  co_await Kivra::NextFrame();
  while (mine == _countdown) {
    // Read from the clock each time instead of counted down, so late wake-ups do not add up.
    const int left = DailyRushCountdown::SecondsToMidnight();
    if (TimeText) TimeText->text = DailyRushCountdown::Text(left);
    co_await Kivra::Seconds(1.0f);
  }
}

void DailIconBtn::OnClick() {
  ZorvFramework::UIMgr::S()->OpenDialogPanel<DailyRushPanel>({1});
  if (!ISHomtBtn) {
    EventHelper::LogEvent("DailyRush_click_hud");
    if (ClaimState) EventHelper::LogEvent("DailyRush_click_hud_claim");
  }
}

Kivra::Routine DailIconBtn::FlyAnimation() {
  co_await Kivra::NextFrame();
  // Without the parts for a flight the icon still moves on to its new state.
  if (!FlyItem || !IconSkeleton) {
    InitState(0, true);
    co_return;
  }
  // The template is switched on just for the copy, so that the clone starts active, and then
  // hidden again.
  FlyItem->SetActive(true);
  Kivra::Own<Kivra::Node> token = Kivra::Clone(FlyItem.Get(), node());
  FlyItem->SetActive(false);
  Kivra::Random& random = Kivra::Random::Current();
  const float unit = Kivra::Canvas::WorldUnitOf(node());
  // The start lies about one unit to the right of the icon, shifted at random by up to 0.2 each
  // way; unit turns that into world distance.
  const Kivra::Vec3 start =
      node()->position() + Kivra::Vec3(1 + random.Range(-0.2f, 0.2f), random.Range(-0.2f, 0.2f), 0) * unit;
  token->SetPosition(start);
  token->SetLocalScale({0, 0, 1});
  // The node may be destroyed during a wait, so it is tested through this reference before each
  // later use.
  Kivra::Ref<Kivra::Node> t(token.Get());
  Kivra::Tween::Scale(token.Get(), 1.2f, 0.2f);
  co_await Kivra::Seconds(0.3f);
  if (t) Kivra::Tween::Scale(t.Get(), 1.1f, 0.1f);
  co_await Kivra::Seconds(0.3f);
  if (t) {
    Kivra::Tween::Move(t.Get(), IconSkeleton->position(), 0.3f).SetEase(Kivra::Ease::InOutQuad);
    Kivra::Tween::Scale(t.Get(), 1, 0.2f).SetEase(Kivra::Ease::InOutQuad);
  }
  co_await Kivra::Seconds(0.3f);
  Kivra::Own<Kivra::Node> burstCopy;
  if (FlyParticle && IconSkeleton) {
    FlyParticle->SetActive(true);
    burstCopy = Kivra::Clone(FlyParticle.Get(), node());
    FlyParticle->SetActive(false);
    if (burstCopy) burstCopy->SetPosition(IconSkeleton->position());
  }
  Kivra::Ref<Kivra::Node> burst(burstCopy.Get());
  if (t) t->Destroy();
  if (IconSkeleton) ZorvFramework::TweenHelper::DoScaleFromTo(IconSkeleton.Get(), 1.2f, 1.0f, 0.2f);
  co_await Kivra::Seconds(0.2f);
  if (burst) burst->Destroy();
  // Comes about 1.1 s after the start, when the token has landed, so the bar fills as a result of
  // the hit.
  InitState(0, true);
}

// ---- a row of the dialog -----------------------------------------------------------------

void RewardViewItem::Init(int index) {
  Rewardindex = index;
  mRewardInfoList = Rush().GetDailyRushCountPool(index);
  IsShowAdsBtn = Rush().GetDailyRushAds(index);
  if (AdsBtn) {
    AdsBtn->node()->SetActive(false);
    AdsBtn->onClick.Add(this, &RewardViewItem::OnAdsClick);
  }
  LevelMgr* levels = LevelMgr::S();
  // The level at which the rush began. At level 50 with a count of 4 it is 46, so a step with
  // threshold 10 is labelled Lv 56.
  UserDailyRushLevelId = (levels ? levels->Level() : SaveData::GameLevel()) - Rush().GetDailyRushCount();
  if (CountText) CountText->text = Kivra::Format("Lv {0}", UserDailyRushLevelId + Rush().GetDailyRushlLevelid(index));
  const int state = Rush().GetRewardState(index);
  // The button is for a step that has paid its first reward and still has its bonus open.
  if (AdsBtn) AdsBtn->node()->SetActive(state == 2 && IsShowAdsBtn);
  if (maskimage) maskimage->color = Kivra::Color{1, 1, 1, state == 1 ? kClaimedVeil : 0.0f};
  if (ClaimState) ClaimState->SetActive(state == 1);
  if (index == 10 && View) View->sprite = MaxRewardBg;
  // These two decide which flights ShowGetReward plays; a row with coins and props sets both.
  IsGoldA = IsPropsA = false;
  for (size_t i = 0; i < RewardItemList.size(); ++i) {
    Kivra::Node* cell = RewardItemList[i].Get();
    if (!cell) continue;
    // Cells beyond the number of rewards are hidden.
    if (i >= mRewardInfoList.size()) {
      cell->SetActive(false);
      continue;
    }
    DA_item::FillCell(cell, mRewardInfoList[i]);
    if (mRewardInfoList[i].type == RewardType::Coins)
      IsGoldA = true;
    else
      IsPropsA = true;
  }
}

// Pays the step at most once and tells whether it did so now. With a threshold of 5, a count of 4
// pays nothing; a count of 5 pays if the state is still 0.
bool RewardViewItem::PayIfReached() {
  if (Rush().GetDailyRushCount() < Rush().GetDailyRushlLevelid(Rewardindex)) return false;
  if (Rush().GetRewardState(Rewardindex) != 0) return false;
  // The state is stored before the rewards are added, so a second call finds it changed and stops.
  Rush().SetRewardState(Rewardindex, Rush().GetDailyRushAds(Rewardindex) ? 2 : 1);
  EventHelper::LogEvent("DailyRush_state", "count", Kivra::Value(Rewardindex));
  for (const RewardInfo& r : mRewardInfoList) {
    if (r.type == RewardType::Coins)
      UserMgr::S().AddCoins(r.count, "DailyRush", false);
    else
      UserMgr::S().AddProp(r.type, r.count, "DailyRush");
  }
  // Remembered for CheckReward, so the flights still play if the payment was made earlier by a
  // direct call.
  _paidNow = true;
  return true;
}

void RewardViewItem::CheckReward() {
  PayIfReached();
  // Reading the flag also clears it, so one payment is shown once.
  if (!std::exchange(_paidNow, false)) return;
  ShowGetReward();
}

void RewardViewItem::ShowGetReward() {
  if (IsGoldA) ShowFlyRewardItemGold();
  if (IsPropsA) {
    // With props flying and no bonus to offer, the veil waits half a second so that the flight can
    // be seen first.
    if (!IsShowAdsBtn) ForSeconds = 0.5f;
    ShowFlyRewardItemProps();
  }
  ReceiveReward();
}

Kivra::Routine RewardViewItem::ShowFlyRewardItemGold() {
  // The flight starts at the first cell, so that cell must exist along with the template, the
  // parent and the target.
  if (!GoldA || !GiftParentTransform || !FlyRewardItemPos || RewardItemList.empty() || !RewardItemList[0]) co_return;
  Kivra::Own<Kivra::Node> flight = Kivra::Clone(GoldA.Get(), GiftParentTransform.Get());
  flight->SetActive(true);
  flight->SetPosition(RewardItemList[0]->position());
  AudioHelper::S().PlaySoundShoot("add_coins");
  Kivra::Ref<Kivra::Node> keep(flight.Get());
  co_await Kivra::Seconds(0.5f);
  const Kivra::Vec3 to = FlyRewardItemPos->position();
  // Coins leave 0.1 s apart and fly for 0.5 s. Coin i lands at 0.1 * i + 0.5 s, so the sixth
  // arrives at 1.0 s, just as the wait below ends.
  for (size_t i = 0; keep && i < keep->childCount(); ++i) {
    Kivra::Ref<Kivra::Node> coin(keep->child(i));
    const bool first = i == 0;
    Kivra::Tween::Move(coin.Get(), to, 0.5f)
        .SetEase(Kivra::Ease::InOutQuad)
        .SetDelay(0.1f * float(i))
        .OnComplete([coin, first] {
          // Sent by the first coin alone, so the coin display is told once, when the money seems
          // to arrive.
          if (first) EnumEventSystem::S().Send(GameEvent::CoinsUpdate);
          if (coin) coin->SetActive(false);
        });
  }
  co_await Kivra::Seconds(1.0f);
  if (keep) keep->Destroy();
}

void RewardViewItem::ShowFlyRewardItemProps() {
  if (!FlyRewardItem || !GiftParentTransform) return;
  for (size_t i = 0; i < RewardItemList.size() && i < mRewardInfoList.size(); ++i) {
    // Coins have their own flight and are passed over here.
    if (mRewardInfoList[i].type == RewardType::Coins || !RewardItemList[i]) continue;
    Kivra::Own<Kivra::Node> fly = Kivra::Clone(FlyRewardItem.Get(), GiftParentTransform.Get());
    fly->SetActive(true);
    fly->SetPosition(RewardItemList[i]->position());
    DA_item::FillCell(fly.Get(), mRewardInfoList[i]);
    Kivra::Tween::LocalMoveY(fly.Get(), fly->localPosition().y + 200, 1.0f);
    // The fade starts at 0.5 s and ends at 0.85 s, before the rise of 200 units is over.
    if (auto* group = fly->GetComponent<Kivra::CanvasGroup>()) Kivra::Tween::Fade(group, 0, 0.35f).SetDelay(0.5f);
  }
}

// Ends the show in one of two ways: with a bonus still open the row gets its ad button after a
// second, otherwise it is veiled and marked as claimed.
Kivra::Routine RewardViewItem::ReceiveReward() {
  if (IsShowAdsBtn) {
    co_await Kivra::Seconds(1.0f);
    if (DailyRushRewardIconTLTimeline) DailyRushRewardIconTLTimeline->SetActive(true);
  } else {
    co_await Kivra::Seconds(ForSeconds);
    if (DailyRushGaryOutTLTimeline) DailyRushGaryOutTLTimeline->SetActive(true);
    if (maskimage) Kivra::Tween::Fade(maskimage.Get(), kClaimedVeil, 0.3f);
    if (ClaimState) ClaimState->SetActive(true);
  }
  if (AdsBtn) AdsBtn->node()->SetActive(IsShowAdsBtn);
}

void RewardViewItem::OnAdsClick() {
  // A false result means that no ad was started, so the failure is shown right away; otherwise the
  // outcome comes to OnAdsAnswer.
  if (!AdsHelper::S().ShowRewardADS_Check_Replace(
          kRewardAdTypeDailyRush, false, Kivra::Callback<bool, std::string>(this, &RewardViewItem::OnAdsAnswer)))
    PanelHelper::ShowAdsFailed();
}

void RewardViewItem::OnAdsAnswer(bool success, std::string format) {
  if (!success) {
    PanelHelper::ShowAdsFailed();
    return;
  }
  // The bonus is paid once: a second answer finds the step claimed.
  if (Rush().GetRewardState(Rewardindex) != 2) return;
  // Stored before paying, which is what makes the test above stop a repeated answer.
  Rush().SetRewardState(Rewardindex, 1);
  // The same list is paid again, so watching the ad doubles the step: 100 coins become 200 in
  // total.
  for (const RewardInfo& r : mRewardInfoList) {
    if (r.type == RewardType::Coins)
      UserMgr::S().AddCoins(r.count, "DailyRush", false);
    else
      UserMgr::S().AddProp(r.type, r.count, "DailyRush");
  }
  if (AdsBtn) AdsBtn->node()->SetActive(false);
  // Must be cleared before ShowGetReward, so that ReceiveReward ends with the claimed look instead
  // of offering the ad again.
  IsShowAdsBtn = false;
  ForSeconds = 0.5f;
  ShowGetReward();
}

}  // namespace MainGame
