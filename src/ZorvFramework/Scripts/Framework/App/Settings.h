#pragma once
// The game's settings file, the built-in resource "Config/settings": keys,
// passwords, tokens and hosts, as texts by name. Read once per engine.
#include <string>
#include <string_view>

namespace ZorvFramework {

class Settings {
 public:
  // The setting, or `fallback` (logged) when the file or the key is missing.
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  // In place of the file's value for this engine (tests).
  static void Override(std::string_view key, std::string_view value);
};

}  // namespace ZorvFramework
