#pragma once
// What the platform reports each frame. Positions are in screen pixels of the
// 1080-wide screen, origin bottom-left. The mouse is touch 0 while pressed.
#include <string>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"

namespace Kivra {

enum class PlatformEventType {
  PointerDown,
  PointerMove,
  PointerUp,
  Wheel,      // `wheel`: lines, y > 0 away from the player (scroll up)
  TextInput,  // `text`: UTF-8
  Back,       // Escape, or a phone's back key
  Pause,      // minimised
  Resume,
  FocusGained,  // separate from pause
  FocusLost,
  Resized,  // the screen layout changed
  Quit,     // the window was closed
};
KIVRA_ENUM_NAMES(PlatformEventType, PointerDown, PointerMove, PointerUp, Wheel, TextInput, Back, Pause, Resume,
                 FocusGained, FocusLost, Resized, Quit)

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::PointerMove;
  int pointer = 0;
  Vec2 position{0, 0};
  Vec2 wheel{0, 0};
  std::string text;

  static PlatformEvent Pointer(PlatformEventType type, Vec2 position, int pointer = 0) {
    PlatformEvent e;
    e.type = type;
    e.position = position;
    e.pointer = pointer;
    return e;
  }
  static PlatformEvent Text(std::string utf8) {
    PlatformEvent e;
    e.type = PlatformEventType::TextInput;
    e.text = std::move(utf8);
    return e;
  }
  static PlatformEvent Of(PlatformEventType type) {
    PlatformEvent e;
    e.type = type;
    return e;
  }
};

}  // namespace Kivra
