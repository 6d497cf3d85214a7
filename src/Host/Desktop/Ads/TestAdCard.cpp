#include "Host/Desktop/Ads/TestAdCard.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Host/Desktop/Ads/DesktopAds.h"

namespace Host::Desktop {

KIVRA_REGISTER_COMPONENT(TestAdCard)

namespace {
// The reward bar's fill, empty and full, inside its track.
constexpr double kFillMin = 40, kFillMax = 688;
}  // namespace

void TestAdCard::Awake() {
  HostOverlay::Awake();
  if (close) close->onClick.Add(this, [this] { CloseAd(); });
  if (body)
    body->onClick.Add(this, [this] {
      if (ad_ && !closed_) ad_->Click();
    });
}

void TestAdCard::Bind(Kivra::Own<DesktopAd> ad) {
  ad_ = std::move(ad);
  const bool rewarded = ad_->format() == AdFormat::Rewarded;
  if (kind) kind->text = rewarded ? "Rewarded" : "Interstitial";
  if (details) details->text = fmt::format("Unit {}\nFilled by {}", ad_->unitId(), ad_->adapterName());
  if (reward) reward->SetActive(rewarded);
  Show();
  // Counted as soon as it is on the screen.
  impression_ = true;
  ad_->Impression();
}

bool TestAdCard::closable() const { return time() >= DesktopAds::kClosableAfter; }

void TestAdCard::Tick(float) {
  if (!ad_ || closed_) return;
  const AdUnitScript& s = ad_->script();
  if (s.clickAt && time() >= *s.clickAt && !std::exchange(clicked_, true)) ad_->Click();
  if (ad_->format() == AdFormat::Rewarded && time() >= DesktopAds::kRewardAfter && !std::exchange(earned_, true))
    ad_->Earn();
  if (s.closeAt && time() >= *s.closeAt) return CloseAd();
  Show();
}

void TestAdCard::Show() {
  // The ring counts down to the close button; a rewarded ad's bar, to the reward.
  const double toClose = std::max(0.0, DesktopAds::kClosableAfter - time());
  if (countdown) countdown->SetActive(toClose > 0);
  if (ring) ring->fillAmount = float(toClose / DesktopAds::kClosableAfter);
  if (seconds) seconds->text = fmt::format("{}", int(std::ceil(toClose)));
  if (close) close->node()->SetActive(closable());
  if (ad_->format() != AdFormat::Rewarded) return;
  const double share = std::min(1.0, time() / DesktopAds::kRewardAfter);
  if (rewardFill)
    if (auto* rect = rewardFill->rectTransform())
      rect->SetSizeDelta({float(kFillMin + (kFillMax - kFillMin) * share), rect->sizeDelta().y});
  if (rewardLabel) {
    const int left = int(std::ceil(DesktopAds::kRewardAfter - time()));
    rewardLabel->text = share < 1 ? fmt::format("Reward in {} s", left) : std::string("Reward earned");
  }
}

void TestAdCard::CloseAd() {
  if (std::exchange(closed_, true)) return;
  Close();
  if (ad_) ad_->Closed();
}

// Taken away without a close (the app's end): the ad lets go of its reward
// callback, which may own the ad's owner.
void TestAdCard::OnDestroy() {
  if (ad_ && !std::exchange(closed_, true)) ad_->Closed();
}

void TestAdCard::OnBack() {
  if (closable()) CloseAd();
}

}  // namespace Host::Desktop
