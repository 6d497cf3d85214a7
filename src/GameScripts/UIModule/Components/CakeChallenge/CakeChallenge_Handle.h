#pragma once
// The cake challenge.
#include <string>

namespace MainGame {

// TODO: planned header of the cake challenge, not written yet; until then
// the generated name is empty, which the profile reads as its fixed fallback.
class CakeChallenge_Handle {
 public:
  static std::string GenerateRandomUsername() { return {}; }
};

}  // namespace MainGame
