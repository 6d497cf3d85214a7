#pragma once
// Full-screen advertisements from the outside ad service: loaded by unit id,
// shown over the game. Showing one pauses the game, as on a phone (pause and
// resume are sent; game time and input stand still), and nothing is ever
// called back inside Load or Show.
//
//   Host::Ads().Load(Host::AdFormat::Rewarded, unitId, {this, &RewardUnit::OnLoaded});
//
//   void RewardUnit::OnLoaded(Host::AdLoad load) {
//     if (!load.ad) return Retry(load.error.code);
//     ad_ = load.ad;
//     ad_->onClosed.Add(this, &RewardUnit::OnClosed);
//   }
//   ad_->Show({this, &RewardUnit::OnEarned});
//
// One show brings, in this order: the impression, the paid event, the reward
// (rewarded ads watched long enough) and the close; clicks come between the
// impression and the close. A show that fails brings the failure alone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Object.h"
#include "Host/Service.h"

namespace Host {

enum class AdFormat { Interstitial, Rewarded };
KIVRA_ENUM_NAMES(AdFormat, Interstitial, Rewarded)

// The codes the service answers with.
namespace AdErrorCode {
constexpr int kInternal = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNetwork = 2;
constexpr int kNoFill = 3;
constexpr int kAlreadyShown = 4;  // show failures from here on
constexpr int kNotReady = 5;
}  // namespace AdErrorCode

struct AdError {
  int code = AdErrorCode::kInternal;
  std::string message;
};

// How sure the service is of a paid amount.
enum class AdPrecision { Unknown, Estimated, PublisherProvided, Precise };
KIVRA_ENUM_NAMES(AdPrecision, Unknown, Estimated, PublisherProvided, Precise)

// What one impression earned, in millionths of the currency.
struct AdValue {
  int64_t micros = 0;
  std::string currency;  // ISO 4217
  AdPrecision precision = AdPrecision::Unknown;
};

struct AdReward {
  std::string type;
  int amount = 0;
};

// One mediation adapter, as the service reports it after starting.
struct AdapterStatus {
  std::string name;  // its class name
  bool ready = false;
  std::string description;
};

// A loaded advertisement, good for one show. Destroy() forgets it: no event
// comes after that.
class Ad : public Kivra::Object {
 public:
  virtual AdFormat format() const = 0;
  virtual const std::string& unitId() const = 0;
  // The class name of the mediation adapter that filled it.
  virtual const std::string& adapterName() const = 0;
  // Loaded, not yet shown, not expired.
  virtual bool CanShow() const = 0;
  // Opens it on a later frame. `earned` runs once when a rewarded ad has been
  // watched long enough; an interstitial never calls it.
  virtual void Show(Kivra::Callback<AdReward> earned = nullptr) = 0;

  Kivra::Event<> onImpression;
  Kivra::Event<const AdValue&> onPaid;
  Kivra::Event<> onClicked;
  Kivra::Event<> onClosed;
  Kivra::Event<const AdError&> onShowFailed;
};

// A load's answer: the ad, or why there is none.
struct AdLoad {
  Kivra::Own<Ad> ad;
  AdError error;
};

class IAds {
 public:
  virtual ~IAds() = default;

  // Starts the service and answers with its adapters on a later frame. Loads
  // don't wait for it; a second start answers again.
  virtual void Initialize(Kivra::Callback<std::vector<AdapterStatus>> done) = 0;
  // Answers once, on a later frame, unless the service never answers (the
  // caller keeps its own time-out).
  virtual void Load(AdFormat format, std::string_view unitId, Kivra::Callback<AdLoad> done) = 0;

  static std::shared_ptr<IAds> MakePlatform();
};

inline IAds& Ads() { return Service<IAds>::Get(); }

}  // namespace Host
