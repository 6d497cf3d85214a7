#pragma once
// Input as the platform and the automation server hand it over, kept until
// the frame's input phase so that it always reaches the UI at the same point
// of the frame.
#include <string>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"
#include "Engine/Platform/Events.h"

namespace Kivra {

enum class PointerPhase { Down, Move, Up };
KIVRA_ENUM_NAMES(PointerPhase, Down, Move, Up)

struct InputEvent {
  enum class Kind { Pointer, Wheel, Text, Key };
  Kind kind = Kind::Pointer;
  PointerPhase phase = PointerPhase::Down;
  Vec2 position{0, 0};  // screen pixels of the 1080-wide screen
  Vec2 wheel{0, 0};
  std::string text;
  EditKey key = EditKey::Enter;
};

struct InputQueue {
  std::vector<InputEvent> pending;
};

}  // namespace Kivra
