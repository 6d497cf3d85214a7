#pragma once
// Whether the internet can be reached, and how.
#include <memory>
#include "Engine/Core/EnumNames.h"
#include "Host/Service.h"

namespace Host {

enum class Reachability { None, Mobile, WiFi };
KIVRA_ENUM_NAMES(Reachability, None, Mobile, WiFi)

class IReachability {
 public:
  virtual ~IReachability() = default;
  virtual Reachability Current() = 0;

  static std::shared_ptr<IReachability> MakePlatform();
};

inline IReachability& NetworkReachability() { return Service<IReachability>::Get(); }

}  // namespace Host
