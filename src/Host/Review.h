#pragma once
// The app store's in-app review: ask for a review flow, then launch it with
// what the request gave. Whether the player rated, and how, is never told:
// the launch only completes. Every answer comes on a later frame.
//
//   Host::Review().RequestReviewFlow([](std::optional<Host::ReviewInfo> info, Host::ReviewError) {
//     if (info) Host::Review().LaunchReviewFlow(*info, nullptr);
//   });
#include <cstdint>
#include <memory>
#include <optional>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "Host/Service.h"

namespace Host {

enum class ReviewError { NoError, ErrorRequestingFlow, ErrorLaunchingFlow, StoreNotFound };
KIVRA_ENUM_NAMES(ReviewError, NoError, ErrorRequestingFlow, ErrorLaunchingFlow, StoreNotFound)

// What a request gives, good for one launch.
struct ReviewInfo {
  uint64_t id = 0;
};

class IReview {
 public:
  virtual ~IReview() = default;

  virtual void RequestReviewFlow(Kivra::Callback<std::optional<ReviewInfo>, ReviewError> done) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& info, Kivra::Callback<ReviewError> done) = 0;

  static std::shared_ptr<IReview> MakePlatform();
};

inline IReview& Review() { return Service<IReview>::Get(); }

}  // namespace Host
