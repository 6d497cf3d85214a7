#pragma once
// A small sheet over the game that stands in for one of the app store's own
// prompts (a purchase, an update, a review), marked as a test. A host
// overlay: the game is paused beneath it. It answers once: confirmed, or not
// (the cancel button, the back key, or the sheet going away unanswered).
// Laid out in Host/TestStoreSheet, Host/TestUpdateSheet, Host/TestReviewSheet.
#include <functional>
#include <optional>
#include <string_view>

#include "Engine/App/HostOverlay.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace Host::Desktop {

class TestSheet final : public Kivra::HostOverlay {
  KIVRA_COMPONENT(TestSheet, Kivra::HostOverlay, heading, title, message, detail, confirm, confirmLabel, cancel, stars)
 public:
  Kivra::Ref<Kivra::Text> heading;  // on the ribbon
  Kivra::Ref<Kivra::Text> title;
  Kivra::Ref<Kivra::Text> message;
  Kivra::Ref<Kivra::Text> detail;
  Kivra::Ref<Kivra::Button> confirm;
  Kivra::Ref<Kivra::Text> confirmLabel;
  Kivra::Ref<Kivra::Button> cancel;
  // Optional: star buttons, each with a "Full" child shown up to the rating.
  Kivra::Ref<Kivra::Node> stars;

  // Null when the template can't be built (the error is logged).
  static TestSheet* Open(std::string_view templateName);

  void SetTexts(std::string_view heading, std::string_view title, std::string_view message,
                std::string_view confirmLabel);
  // Called once, with whether the player confirmed.
  std::function<void(bool confirmed)> onAnswer;
  // A scripted player: answers by itself at this second of the sheet's clock.
  std::optional<bool> autoAnswer;
  double autoAnswerAfter = 0.5;

  void Answer(bool confirmed);
  int rating() const { return rating_; }
  void SetRating(int stars);

  void Awake() override;
  void Tick(float realSeconds) override;
  void OnBack() override { Answer(false); }
  void OnDestroy() override;

 private:
  void Reply(bool confirmed);
  bool answered_ = false;
  int rating_ = 0;
};

}  // namespace Host::Desktop
