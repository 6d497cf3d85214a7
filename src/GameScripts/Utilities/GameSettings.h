#pragma once
// The account configuration the game reads at run time: keys and passwords
// from content/config/settings.json, through the framework's Settings.
#include <string>
#include <string_view>

namespace MainGame {

class GameSettings {
 public:
  // The text under `name`, or empty when the file or the entry is missing
  // (logged once per name).
  static const std::string& Get(std::string_view name);
  // Reads another file from now on (tests and tools); empty restores the shipped one.
  static void UseFile(std::string path);
};

}  // namespace MainGame
