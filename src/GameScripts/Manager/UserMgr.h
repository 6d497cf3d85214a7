#pragma once
// The player's wallet: the coin balance, kept in memory after the first read
// and written through at each change, and the three prop counters. Every
// change is reported with its source; coin changes also reach the screens.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Async/Task.h"
#include "GameScripts/Model/RewardInfo.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

class UserMgr : public ZorvFramework::TSingleton<UserMgr> {
 public:
  void OnSingletonInit() override;

  int Coins() const { return _coins; }
  void AddCoins(int coins, std::string_view source, bool notify);
  // Does not check the balance: every caller compares Coins with the price first.
  void UseCoins(int coins, std::string_view way);
  void NotifyUpdateCoins();
  void AddProp(RewardType Type, int count, std::string_view path);
  // Grants the list one frame later, in order; types outside coins and props are skipped.
  Kivra::Task<> AddReward(std::optional<std::vector<RewardInfo>> rewards, std::string path, bool notify);
  Kivra::Task<> AddReward(RewardInfo reward, std::string path, bool notify);

 private:
  void Grant(const RewardInfo& reward, std::string_view path, bool notify);
  int _coins = 0;
};

}  // namespace MainGame
