#pragma once
// The card a desktop test advertisement shows: full screen, marked as a test,
// with a countdown to the close button (and, for a rewarded ad, to the
// reward). It runs on the overlay's own clock, so its seconds pass while the
// game beneath it stands still. Laid out in Host/TestAdCard.
#include "Engine/App/HostOverlay.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace Host::Desktop {

class DesktopAd;

class TestAdCard final : public Kivra::HostOverlay {
  KIVRA_COMPONENT(TestAdCard, Kivra::HostOverlay, kind, details, ring, seconds, countdown, close, body, reward,
                  rewardFill, rewardLabel)
 public:
  static constexpr const char* kTemplate = "Host/TestAdCard";

  Kivra::Ref<Kivra::Text> kind;
  Kivra::Ref<Kivra::Text> details;
  Kivra::Ref<Kivra::UIImage> ring;
  Kivra::Ref<Kivra::Text> seconds;
  Kivra::Ref<Kivra::Node> countdown;
  Kivra::Ref<Kivra::Button> close;
  Kivra::Ref<Kivra::Button> body;
  Kivra::Ref<Kivra::Node> reward;
  Kivra::Ref<Kivra::UIImage> rewardFill;
  Kivra::Ref<Kivra::Text> rewardLabel;

  void Bind(Kivra::Own<DesktopAd> ad);
  const Kivra::Own<DesktopAd>& ad() const { return ad_; }
  bool closable() const;
  // Closes it as the player's close button does.
  void CloseAd();

  void Awake() override;
  void Tick(float realSeconds) override;
  void OnBack() override;
  void OnDestroy() override;

 private:
  void Show();

  Kivra::Own<DesktopAd> ad_;
  bool impression_ = false;
  bool earned_ = false;
  bool clicked_ = false;
  bool closed_ = false;
};

}  // namespace Host::Desktop
