#pragma once
// The player's country code.
#include <string>

namespace MainGame {

// TODO: planned header of the country lookup, not written yet (the stored IP
// answer, then the phone's own sources); until then the code set here, empty
// by default, which every rule treats as a country outside its lists.
class LocationUtilities {
 public:
  static std::string GetCountyCode() { return countyCode; }
  static inline std::string countyCode;
};

}  // namespace MainGame
