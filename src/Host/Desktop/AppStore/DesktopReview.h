#pragma once
// The desktop's in-app review: the launch shows a small sheet with five stars
// (Host/TestReviewSheet), marked as a test; whatever the player does there,
// the launch completes, and nothing is sent anywhere. Scripted: a failing
// request and the player's answer.
#include <memory>
#include <optional>

#include "Engine/Core/Object.h"
#include "Host/Desktop/LaterFrames.h"
#include "Host/Review.h"

namespace Host::Desktop {

class TestSheet;

class DesktopReview final : public IReview, public std::enable_shared_from_this<DesktopReview> {
 public:
  static constexpr const char* kSheet = "Host/TestReviewSheet";

  struct Script {
    std::optional<ReviewError> requestError;
    // The stars a scripted player gives (0: dismisses) after
    // `answerAfterSeconds`; nullopt waits for taps.
    std::optional<int> player;
    double answerAfterSeconds = 0.5;
    int answerAfterFrames = 1;
  };

  DesktopReview() = default;
  static DesktopReview& Running();

  void RequestReviewFlow(Kivra::Callback<std::optional<ReviewInfo>, ReviewError> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, Kivra::Callback<ReviewError> done) override;

  TestSheet* sheet() const;
  // The stars given on the last sheet that was submitted; 0 when dismissed.
  std::optional<int> lastRating() const { return lastRating_; }

  Script script;

 private:
  void Later(std::function<void()> fn);
  LaterFrames later_;
  uint64_t issued_ = 0;
  uint64_t launched_ = 0;  // the newest info launched; each is good once
  std::optional<int> lastRating_;
  Kivra::Ref<Kivra::Object> sheet_;
};

}  // namespace Host::Desktop
