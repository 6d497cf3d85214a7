#pragma once
// The system's browser: opens an address. The address is handed over as one
// argument, never through a shell.
#include <memory>
#include <string>

#include "Host/Service.h"

namespace Host {

class IBrowser {
 public:
  virtual ~IBrowser() = default;
  // Whether an opener took the address.
  virtual bool OpenUrl(const std::string& url) = 0;
  static std::shared_ptr<IBrowser> MakePlatform();
};

inline IBrowser& Browser() { return Service<IBrowser>::Get(); }

}  // namespace Host
