#pragma once
// The cake challenge's entry button, on the home screen and on the
// level-complete view: the player's rank, a countdown to the event's end, a
// tap that opens the ranking, and the flight of a level's cakes into it.
#include <cstdint>

#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"

namespace MainGame {

class CakeHomeIcon : public Kivra::Component {
  KIVRA_COMPONENT(CakeHomeIcon, Kivra::Component, background, iconImage, Time, TimeText, RankingText, FlyCakeItem,
                  FlyCakeParticle, FlyText, IsHomeClick)
 public:
  Kivra::Ref<Kivra::UIImage> background;
  // Where the cakes land.
  Kivra::Ref<Kivra::UIImage> iconImage;
  Kivra::Ref<Kivra::Node> Time;
  Kivra::Ref<Kivra::Text> TimeText;
  Kivra::Ref<Kivra::Text> RankingText;
  Kivra::Ref<Kivra::Node> FlyCakeItem;
  Kivra::Ref<Kivra::Node> FlyCakeParticle;
  Kivra::Ref<Kivra::Node> FlyText;
  // Set on the home screen's instance: its analytics names, the dialog's
  // "from", and a refresh of the robots each time it is shown.
  bool IsHomeClick = false;

  bool ClickState = true;
  int32_t RetryNumber = 10;

  void InitView(bool Openstate);
  Kivra::Routine FlyAnimation();
  // The start of a cake's flight: a copy of `item` under `parent`, shown within
  // `spread` canvas units of `around` and growing in.
  static Kivra::Ref<Kivra::Node> PopFlyingCake(Kivra::Node* item, Kivra::Node* parent, Kivra::Vec3 around,
                                               float spread);
  void OnClick();

  void Start() override;

 private:
  Kivra::Routine ClickHandle();
  Kivra::Routine CheckTimeRange(Kivra::DateTime start, Kivra::DateTime end);
  Kivra::Routine Countdown(Kivra::TimeSpan left, uint32_t run);
  void TimeEnd();
  Kivra::Routine LandCake(Kivra::Ref<Kivra::Node> cake);
  Kivra::Routine RiseText(Kivra::Ref<Kivra::Node> text);
  // Each countdown ends when a newer one starts.
  uint32_t _countdownRun = 0;
};

}  // namespace MainGame
