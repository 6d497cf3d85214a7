#pragma once
// The IP-geolocation lookup: one GET, whose answer tells where the player is.
// Without a service host in the settings nothing is asked.
#include <optional>
#include <string>

#include "Engine/Async/Task.h"

namespace MainGame {

class LoadIp {
 public:
  // The answer's text; none on any failure, a bad status or no host.
  static Kivra::Task<std::optional<std::string>> LoadIPAsync();
  // The request's address, or empty when the lookup is switched off.
  static std::string RequestUrl();
};

}  // namespace MainGame
