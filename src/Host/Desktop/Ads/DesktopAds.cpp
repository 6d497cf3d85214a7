/*
 * Plays the outside ad service on the desktop with scripted test advertisements. Load takes a copy
 * of the unit's script and polls frame by frame until the load is due, then answers with an ad or
 * the scripted error. Show checks the ad and has the service open a card on a later frame; the
 * card then reports back through Impression, Click, Earn and Closed, which raise the ad's events.
 * Deferred work goes through the service's frame queue, and listeners may destroy an ad at any
 * event, so its liveness is checked again before events go out.
 */
#include "Host/Desktop/Ads/DesktopAds.h"

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Template.h"
#include "Host/Desktop/Ads/TestAdCard.h"

namespace Host {

// The service has to be owned by a shared_ptr: Later and Load rely on weak_from_this, which would
// otherwise be empty, and deferred calls would be dropped.
std::shared_ptr<IAds> IAds::MakePlatform() { return std::make_shared<Desktop::DesktopAds>(); }

namespace Desktop {

// --- the ad

DesktopAd::DesktopAd(std::weak_ptr<DesktopAds> service, AdFormat format, std::string unitId, AdUnitScript script,
                     double loadedAt)
    : service_(std::move(service)),
      format_(format),
      unitId_(std::move(unitId)),
      script_(std::move(script)),
      loadedAt_(loadedAt) {}

// An ad loaded at second 100 can be shown until just before 3700. A scripted show error or another
// card on the screen is not considered here, so Show may still fail.
bool DesktopAd::CanShow() const { return Live() && !shown_ && RealNow() - loadedAt_ < DesktopAds::kExpirySeconds; }

void DesktopAd::Show(Kivra::Callback<AdReward> earned) {
  auto service = service_.lock();
  if (!service || !Live()) return;
  if (shown_) return FailShow({AdErrorCode::kAlreadyShown, "this advertisement was already shown"});
  if (RealNow() - loadedAt_ >= DesktopAds::kExpirySeconds)
    return FailShow({AdErrorCode::kNotReady, "this advertisement has expired"});
  if (script_.showError) return FailShow(*script_.showError);
  if (service->card()) return FailShow({AdErrorCode::kNotReady, "another advertisement is showing"});
  // Set only after the checks have passed, so an ad turned away because another card was showing
  // can be tried again.
  shown_ = true;
  if (format_ == AdFormat::Rewarded) earned_ = std::move(earned);
  // The raw service pointer is enough, as Later runs the function only while the service lives;
  // self holds the ad until then.
  service->Later([service = service.get(), self = Kivra::Own<DesktopAd>(this)] { service->Open(self); });
}

void DesktopAd::FailShow(AdError error) {
  auto service = service_.lock();
  if (!service) return;
  service->Later([self = Kivra::Own<DesktopAd>(this), error = std::move(error)] {
    // The game may have destroyed the ad since the failure was queued.
    if (self->Live()) self->onShowFailed.InvokeSafe("advertisement show failure", error);
  });
}

void DesktopAd::Emit(Kivra::Event<>& event, const char* what) {
  if (!Live()) return;
  Kivra::Own<DesktopAd> keep(this);  // a listener may let go of it
  event.InvokeSafe(what);
}

void DesktopAd::Impression() {
  Emit(onImpression, "advertisement impression");
  // A listener of the impression may have destroyed the ad, hence the second check before the paid
  // event.
  if (script_.revenue && Live()) {
    Kivra::Own<DesktopAd> keep(this);
    onPaid.InvokeSafe("advertisement revenue", *script_.revenue);
  }
}

void DesktopAd::Click() {
  if (std::exchange(clicked_, true)) return;  // the service counts one click a show
  Emit(onClicked, "advertisement click");
}

void DesktopAd::Earn() {
  // Empty for an interstitial, whose callback Show never stores, and after Closed.
  if (!Live() || !earned_) return;
  Kivra::Own<DesktopAd> keep(this);
  try {
    earned_(script_.reward);
  } catch (...) {
    Kivra::Log::CurrentException("advertisement reward:");
  }
}

// Earn calls back directly while the close waits for a later frame, so a reward comes before the
// close.
void DesktopAd::Closed() {
  earned_ = nullptr;  // closed unpaid: the reward never comes
  if (auto service = service_.lock())
    service->Later([self = Kivra::Own<DesktopAd>(this)] { self->Emit(self->onClosed, "advertisement close"); });
}

// --- the service

AdUnitScript& DesktopAds::Script::Unit(std::string_view unitId) {
  auto it = units.find(unitId);
  // The first request copies the defaults as they are now; later changes to them don't reach this
  // unit.
  if (it == units.end()) it = units.emplace(std::string(unitId), defaults).first;
  return it->second;
}

const AdUnitScript& DesktopAds::Script::For(std::string_view unitId) const {
  auto it = units.find(unitId);
  return it == units.end() ? defaults : it->second;
}

// Throws std::bad_cast when the registered service is not the desktop's.
DesktopAds& DesktopAds::Running() { return dynamic_cast<DesktopAds&>(Ads()); }

void DesktopAds::Later(std::function<void()> fn) {
  later_.After(1, [alive = weak_from_this(), fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

void DesktopAds::Initialize(Kivra::Callback<std::vector<AdapterStatus>> done) {
  later_.After(script.answerAfterFrames,
               [adapters = script.adapters, done = std::move(done)]() mutable { done(std::move(adapters)); });
}

void DesktopAds::Load(AdFormat format, std::string_view unitId, Kivra::Callback<AdLoad> done) {
  // Counted before the script is consulted, so loads that never answer count too.
  ++loads_[std::string(unitId)];
  const AdUnitScript& s = script.For(unitId);
  if (!s.answers) return;
  auto load = std::make_shared<PendingLoad>(
      PendingLoad{format, std::string(unitId), s, RealNow() + s.loadSeconds, std::move(done)});
  Later([this, load] { AnswerWhenDue(load); });
}

void DesktopAds::AnswerWhenDue(std::shared_ptr<PendingLoad> load) {
  // With loadSeconds 2 asked at second 50, this requeues itself each time until 52; with 0 the
  // first pass answers.
  if (RealNow() < load->due) return Later([this, load] { AnswerWhenDue(load); });
  AdLoad answer;
  if (const std::optional<AdError>& error = load->script.loadError)
    answer.error = *error;
  else
    answer.ad = Kivra::Make<DesktopAd>(weak_from_this(), load->format, load->unitId, load->script, RealNow());
  load->done(std::move(answer));
}

int DesktopAds::loadCount(std::string_view unitId) const {
  auto it = loads_.find(unitId);
  return it == loads_.end() ? 0 : it->second;
}

// The cast holds because Open stores nothing but a TestAdCard here.
TestAdCard* DesktopAds::card() const { return static_cast<TestAdCard*>(card_.Get()); }

void DesktopAds::Open(Kivra::Own<DesktopAd> ad) {
  Kivra::Own<Kivra::Node> node = Kivra::Instantiate(TestAdCard::kTemplate);
  auto* card = node ? node->GetComponent<TestAdCard>() : nullptr;
  if (!card) {
    if (node) node->Destroy();
    Kivra::Log::Errorf("advertisements: the test card {} could not be built; the show fails", TestAdCard::kTemplate);
    // Sent directly, since Open already runs on a later frame. The ad stays marked as shown and
    // cannot be tried again.
    if (ad->Live()) ad->onShowFailed.InvokeSafe("advertisement show failure", {AdErrorCode::kInternal, "no test card"});
    return;
  }
  card_ = Kivra::Ref<Kivra::Object>(card);
  card->Bind(std::move(ad));
}

}  // namespace Desktop
}  // namespace Host
