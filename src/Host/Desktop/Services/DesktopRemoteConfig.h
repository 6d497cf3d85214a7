#pragma once
// The desktop's remote configuration: the console is a script a test sets
// (the values a fetch brings, or a fetch that fails). As shipped it holds no
// values and asks no server.
#include <map>
#include <string>

#include "Host/Desktop/LaterFrames.h"
#include "Host/RemoteConfig.h"

namespace Host::Desktop {

class DesktopRemoteConfig final : public IRemoteConfig {
 public:
  struct Script {
    std::map<std::string, std::string> console;  // what a fetch brings
    bool reachable = true;
    int answerAfterFrames = 2;
  };
  static DesktopRemoteConfig& Running();

  void SetDefaults(std::map<std::string, std::string> defaults, Kivra::Callback<> done) override;
  void Fetch(std::chrono::seconds cacheExpiration, Kivra::Callback<bool> done) override;
  void Activate(Kivra::Callback<bool> done) override;
  std::optional<std::string> GetValue(const std::string& key) const override;

  Script script;
  int fetchCount = 0;  // fetches that reached the console

 private:
  LaterFrames later_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  bool hasFetched_ = false;
  double fetchedAt_ = -1;
};

}  // namespace Host::Desktop
