#pragma once
// Whether the internet can be reached, and how.
#include "Engine/Core/EnumNames.h"

namespace Host {

enum class Reachability { None, Mobile, WiFi };
KIVRA_ENUM_NAMES(Reachability, None, Mobile, WiFi)

class IReachability {
 public:
  virtual ~IReachability() = default;
  virtual Reachability Current() = 0;
};

IReachability& NetworkReachability();

}  // namespace Host
