#pragma once
// The come-back reward: a player back after 3, then 7, then 14 days away gets
// coins, props and a few levels without interstitials.
#include <cstdint>
#include <optional>
#include <string>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Fields.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

// Dates are kept as their stored text: ISO 8601 in local time with the UTC
// offset, and the minimal date without one.
struct BackRewardActivity_Data {
  std::string lastLoginTime;
  std::string lastOpenTime;
  int32_t showCount = 0;
  int32_t title_index = 0;
  // -1 made, 0 shown, 1 claimed.
  int32_t CurrentState = -1;

  Kivra::DateTime LastLogin() const { return Read(lastLoginTime); }
  void SetLastLogin(Kivra::DateTime day) { lastLoginTime = Write(day); }
  Kivra::DateTime LastOpen() const { return Read(lastOpenTime); }
  void SetLastOpen(Kivra::DateTime day) { lastOpenTime = Write(day); }

  static Kivra::DateTime Read(const std::string& text);
  static std::string Write(Kivra::DateTime date);

  KIVRA_FIELDS(BackRewardActivity_Data, lastLoginTime, lastOpenTime, showCount, title_index, CurrentState)
};

class BackRewardActivity_Handle : public ZorvFramework::TMonoSingleton<BackRewardActivity_Handle> {
  KIVRA_COMPONENT(BackRewardActivity_Handle, ZorvFramework::TMonoSingleton<BackRewardActivity_Handle>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/BackRewardActivity_Handle";
  static constexpr int32_t unlockLevel = 6;
  static constexpr int32_t activityPassAd = 5;
  static constexpr int32_t rewardCoins = 400;
  static constexpr int32_t rewardProps = 2;

  // The record read at the last check.
  static inline std::optional<BackRewardActivity_Data> Data;

  // The check of each home-screen set-up; true when it opened the dialog.
  bool Initialize();
  void GetReward();
  void AddPassAdCount();
  bool UsePassAd();
  bool GetPassCount();
  bool CheckInterval();

  // Days away needed for the next reward, after `showCount` rewards.
  static int32_t DaysNeeded(int32_t showCount);

 private:
  static std::optional<BackRewardActivity_Data> Load();
  static void Store(const BackRewardActivity_Data& data);
};

}  // namespace MainGame
