#pragma once
// What the platform reports each frame. Positions are in screen pixels of the
// 1080-wide screen, origin bottom-left. The mouse is touch 0 while pressed.
#include <string>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"
#include "Engine/Platform/KeyCode.h"

namespace Kivra {

// Keys a text field needs beyond the characters it is given.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };
KIVRA_ENUM_NAMES(EditKey, Backspace, Delete, Left, Right, Home, End, Enter)

enum class PlatformEventType {
  PointerDown,
  PointerMove,
  PointerUp,
  Wheel,      // `wheel`: lines, y > 0 away from the player (scroll up)
  TextInput,  // `text`: UTF-8
  Edit,       // `key`: an editing key for the text being typed
  Back,       // Escape, or a phone's back key
  KeyDown,    // `code`: a key went down (not its repeats); Escape also sends Back
  KeyUp,      // `code`
  Pause,      // minimised
  Resume,
  FocusGained,  // separate from pause
  FocusLost,
  Resized,  // the screen layout changed
  Quit,     // the window was closed
};
KIVRA_ENUM_NAMES(PlatformEventType, PointerDown, PointerMove, PointerUp, Wheel, TextInput, Edit, Back, KeyDown, KeyUp,
                 Pause, Resume, FocusGained, FocusLost, Resized, Quit)

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::PointerMove;
  int pointer = 0;
  Vec2 position{0, 0};
  Vec2 wheel{0, 0};
  std::string text;
  EditKey key = EditKey::Enter;
  KeyCode code = KeyCode::None;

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
  static PlatformEvent Edit(EditKey key) {
    PlatformEvent e;
    e.type = PlatformEventType::Edit;
    e.key = key;
    return e;
  }
  static PlatformEvent Key(bool down, KeyCode code) {
    PlatformEvent e;
    e.type = down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
    e.code = code;
    return e;
  }
  static PlatformEvent Of(PlatformEventType type) {
    PlatformEvent e;
    e.type = type;
    return e;
  }
};

}  // namespace Kivra
