#pragma once
// The turntable's entry as the home and level-complete screens show it: whether
// it is up, and the clock over it while the spins cool down.
#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Text.h"

namespace MainGame {

struct TurnTableEntry {
  // The tables are loaded and the player's record shows the entry.
  static bool Shown();
  // Each second until the cool-down ends, `time` shows the minutes and seconds
  // left, with `background` up while the spins cool down; both clear at the end.
  // The routine is `owner`'s and stops with it.
  static Kivra::Routine CountDown(Kivra::Component* owner, Kivra::Ref<Kivra::Node> background,
                                  Kivra::Ref<Kivra::Text> time);
};

}  // namespace MainGame
