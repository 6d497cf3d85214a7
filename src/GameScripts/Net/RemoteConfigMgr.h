#pragma once
// Remote configuration (the advertisement-revenue thresholds by country) and
// the IP lookup that tells the game the player's country.
#include <string>

#include "Engine/Async/Task.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class RemoteConfigMgr : public ZorvFramework::TSingleton<RemoteConfigMgr> {
 public:
  // Defaults, a fetch unless one runs, then the IP lookup.
  void Init();
  void RefreshRemoteData();
  // The threshold of "NewUserAdLTVTOP{percent}_{country}"; 0 when absent.
  double GetUserRevenue(int percent);
  std::string GetIntersAdId();
  std::string GetRewardAdId();
  // The lookup unless an answer is stored.
  Kivra::Task<> InitIP();

  // The key for a country and the device's language code ("es", "en", ...).
  static std::string RevenueKey(int percent, std::string country, const std::string& language);
  // Stores an answer that parses as a JSON object; anything else is dropped.
  static bool StoreIpAnswer(const std::optional<std::string>& answer);

  bool refreshing() const { return _refreshing; }

 private:
  void InitDefaultConfig();
  void FetchDataAsync();
  void FetchComplete(bool completed);
  std::string ReadText(const std::string& key);

  bool _refreshing = false;
};

}  // namespace MainGame
