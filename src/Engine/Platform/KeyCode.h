#pragma once
// The engine's key codes: a key's character code where it types one (letters
// lower case), so a code read from a keyboard needs no table. A phone's back
// key arrives as Escape. Keys outside this range have no code.
#include <cstdint>

namespace Kivra {

enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
};

// Codes 1 to 127; anything else is no key.
constexpr int kKeyCodeLimit = 128;
constexpr bool IsKeyCode(int code) { return code > 0 && code < kKeyCodeLimit; }

}  // namespace Kivra
