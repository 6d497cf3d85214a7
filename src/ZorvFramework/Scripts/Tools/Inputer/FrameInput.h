#pragma once
// What the input tools read of the current frame: keys and the primary
// pointer, in screen pixels with x growing to the right.
// TODO: read the engine's per-frame input once it offers key and pointer
// state; until then an owner installs a source (tests script one).
#include "Engine/Core/Math.h"

namespace ZorvFramework {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // a phone's back key arrives as this one
  Space = 32,
  Alpha0 = 48,
  A = 97,
  Z = 122,
};

class IFrameInput {
 public:
  virtual ~IFrameInput() = default;
  virtual bool GetKeyDown(KeyCode key) const = 0;  // went down in this frame
  virtual bool GetKey(KeyCode key) const = 0;      // down in this frame
  virtual bool GetMouseButtonDown(int button) const = 0;
  virtual bool GetMouseButtonUp(int button) const = 0;
  virtual Kivra::Vec2 mousePosition() const = 0;
  virtual int screenWidth() const = 0;

  // The installed source, or one that reports nothing.
  static const IFrameInput& Current();
  static void SetCurrent(const IFrameInput* input);
};

}  // namespace ZorvFramework
