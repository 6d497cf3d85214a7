/*
 * Keeps three sets of values: defaults, the last fetched and the active. Fetch copies the scripted
 * console into the fetched set, Activate makes that set active, and GetValue looks in the active
 * set before the defaults. A fetched value is therefore not seen until Activate has answered.
 */
#include "Host/Desktop/Services/DesktopRemoteConfig.h"

#include "Engine/Engine.h"

namespace Host {

std::shared_ptr<IRemoteConfig> IRemoteConfig::MakePlatform() {
  return std::make_shared<Desktop::DesktopRemoteConfig>();
}

namespace Desktop {

DesktopRemoteConfig& DesktopRemoteConfig::Running() { return dynamic_cast<DesktopRemoteConfig&>(RemoteConfig()); }

void DesktopRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults, Kivra::Callback<> done) {
  defaults_ = std::move(defaults);
  later_.After(1, [done = std::move(done)]() mutable { done(); });
}

void DesktopRemoteConfig::Fetch(std::chrono::seconds cacheExpiration, Kivra::Callback<bool> done) {
  // Judged when asked: with a fetch at 100 s and an expiry of 60, a call at 150 s answers true
  // without reaching the console. An expiry of 0 always fetches.
  const bool fresh = hasFetched_ && RealNow() - fetchedAt_ < double(cacheExpiration.count());
  later_.After(script.answerAfterFrames, [this, fresh, done = std::move(done)]() mutable {
    if (!fresh) {
      if (!script.reachable) return done(false);
      ++fetchCount;
      fetched_ = script.console;
      hasFetched_ = true;
      fetchedAt_ = RealNow();
    }
    done(true);
  });
}

void DesktopRemoteConfig::Activate(Kivra::Callback<bool> done) {
  later_.After(1, [this, done = std::move(done)]() mutable {
    const bool changed = hasFetched_ && fetched_ != active_;
    if (hasFetched_) active_ = fetched_;
    done(changed);
  });
}

std::optional<std::string> DesktopRemoteConfig::GetValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

}  // namespace Desktop
}  // namespace Host
