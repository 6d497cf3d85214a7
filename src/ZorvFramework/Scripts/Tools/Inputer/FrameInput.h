#pragma once
// What the input tools read of the current frame, from the engine's input:
// keys by code, and the primary pointer (mouse button 0, which the first touch
// also drives) in screen pixels with x growing to the right. The back key
// reads as Escape going down.
#include "Engine/App/Input.h"
#include "Engine/Core/Math.h"
#include "Engine/Platform/KeyCode.h"

namespace ZorvFramework {

using KeyCode = Kivra::KeyCode;

class FrameInput {
 public:
  // Went down in this frame.
  static bool GetKeyDown(KeyCode key) { return Kivra::Input::GetKeyDown(key); }
  // Down in this frame, newly or held.
  static bool GetKey(KeyCode key) { return Kivra::Input::GetKey(key); }
  // Only button 0 exists.
  static bool GetMouseButtonDown(int button) { return button == 0 && Kivra::Input::GetPointerDown(); }
  static bool GetMouseButtonUp(int button) { return button == 0 && Kivra::Input::GetPointerUp(); }
  static Kivra::Vec2 mousePosition() { return Kivra::Input::pointerPosition(); }
  // In the units of mousePosition.
  static int screenWidth();
};

}  // namespace ZorvFramework
