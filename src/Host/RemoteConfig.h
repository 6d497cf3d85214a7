#pragma once
// Remote configuration: values by key that the maker's console sets, fetched
// now and then and made visible by an activation, so a running screen never
// sees a value change under it. Answers come on a later frame.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Core/Delegate.h"
#include "Host/Service.h"

namespace Host {

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  // Values used while a key has no fetched one.
  virtual void SetDefaults(std::map<std::string, std::string> defaults, Kivra::Callback<> done) = 0;
  // A fetch, served from the last one while it is younger than `cacheExpiration`;
  // answers whether it ran to completion.
  virtual void Fetch(std::chrono::seconds cacheExpiration, Kivra::Callback<bool> done) = 0;
  // Makes the last fetch's values visible; answers whether anything changed.
  virtual void Activate(Kivra::Callback<bool> done) = 0;
  // The active value, else the default; nullopt when neither exists.
  virtual std::optional<std::string> GetValue(const std::string& key) const = 0;

  static std::shared_ptr<IRemoteConfig> MakePlatform();
};

inline IRemoteConfig& RemoteConfig() { return Service<IRemoteConfig>::Get(); }

}  // namespace Host
