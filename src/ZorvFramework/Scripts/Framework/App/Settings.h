#pragma once
// The game's settings file, content/config/settings.json, shipped as the
// built-in resource "Config/settings": keys, passwords, tokens and hosts, as
// texts by name. The one reader of that file; the game's GameSettings asks it.
#include <string>
#include <string_view>

namespace ZorvFramework {

class Settings {
 public:
  // The text under `key`, or empty when the file or the entry is missing
  // (logged once per name). The reference stays valid for the process.
  static const std::string& Get(std::string_view key);
  // Reads another file from now on (tests and tools); empty restores the shipped one.
  static void UseFile(std::string path);
};

}  // namespace ZorvFramework
