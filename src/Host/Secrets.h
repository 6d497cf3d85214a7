#pragma once
// Tokens, keys and app ids never reach a log line in the clear.
#include <string>
#include <string_view>

namespace Host {

// The first two characters and a fixed run of stars ("4w******"), so a reader
// can tell secrets apart without learning them or their length.
inline std::string MaskSecret(std::string_view secret) {
  if (secret.size() <= 4) return "******";
  return std::string(secret.substr(0, 2)) + "******";
}

}  // namespace Host
