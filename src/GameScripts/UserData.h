#pragma once
// The player's profile (avatar and name), the per-day stamps and counters
// kept in the plain preference store, the difficulty tables of the level
// code, the weighted pick, and the rules of the daily rush, the free revive,
// the win chest, the first-failure interstitial and the extra tray slot.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/OrderedMap.h"
#include "Engine/Core/Random.h"
#include "GameScripts/Model/RewardInfo.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

class UserData : public ZorvFramework::TMonoSingleton<UserData> {
  KIVRA_COMPONENT(UserData, ZorvFramework::TMonoSingleton<UserData>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/UserData";

  // Events with a per-day record; stored under their names.
  enum class DailyEvent : int32_t {
    OpenResuAdsTime = 0,
    DailyRushOpen = 1,
    ShowUpdatePanel = 2,
    GetDailyAward_Reward = 3,
    DailyAwardPanelPop_Home = 4,
    DailyAwardPanelSuccessNumber = 5,
    DailyAwardPanelPop_Success = 6,
    TEST_First_Fail_State = 7,
  };
  struct LevelData {
    int32_t Level_ID = 0;
    int32_t Level_State = 0;
  };

  // Difficulty class by level (from "DifficultyLevel_config"), and level replacements.
  std::unordered_map<int32_t, int32_t> levelDict;
  std::unordered_map<int32_t, int32_t> LevelReplacement;
  std::vector<int32_t> GetDailyRushlLevel;
  std::string CardsEventSlot;
  std::string CardsEventFrom;

  // The real level of the level loaded last.
  static inline int32_t UserId = 0;
  static inline int32_t SelectUserIconID = 1;
  static inline int32_t DailyRushCount = 0;
  static constexpr int32_t MaxDailyRushCount = 50;
  static inline bool OpenLevelGmState = false;
  static inline std::string OpenLevelGmName;
  static inline std::string UserLevelName;

  // Profile: made at the first read, changed only by the setters.
  int32_t UserIconID();
  void SetUserIconID(int32_t id);
  std::string UserName();
  void SetUserName(std::string_view name);

  // Per-day stamps and counters, by local calendar day.
  bool HasEventOccurredToday(DailyEvent evt);
  void MarkEventAsDoneToday(DailyEvent evt);
  int GetTodayEventCount(DailyEvent evt);
  void IncrementTodayEventCount(DailyEvent evt);
  static std::string GetKey(DailyEvent evt);
  static std::string GetDateKey(DailyEvent evt);

  // Walks the entries in order: the first whose running weight exceeds a
  // uniform draw below the total. T{} for an empty map or all weights 0.
  template <class T>
  static T RandomSelectByWeight(const Kivra::OrderedMap<T, int>& weightedItems) {
    int sum = 0;
    for (auto& [item, w] : weightedItems) sum += w;
    const int r = Kivra::Random::Current().Range(0, sum);
    int total = 0;
    for (auto& [item, w] : weightedItems) {
      total += w;
      if (total > r) return item;
    }
    return T{};
  }

  // The difficulty of the current real level; -1 when unlisted.
  static int GetUserState();
  bool LevelCheck();
  int LevelCheck(int levelID);
  int LevelCheck(int levelID, bool& isReplace);
  void SetDifficultyLevel(std::unordered_map<int32_t, int32_t> levels) { levelDict = std::move(levels); }
  void SetLevelReplacementData(std::unordered_map<int32_t, int32_t> levelData) {
    LevelReplacement = std::move(levelData);
  }

  // Daily rush: ten steps of rewards for levels passed on one day.
  bool IsDailyRushOpen();
  bool HomeCheckShow() { return IsDailyRushOpen(); }
  bool SuccessShowIconCheck();
  bool SuccessPopCheck();
  int GetDailyRushCount();
  void CheckUserSuccess(int number);
  bool DailyRushReward();
  bool HasUnclaimedReward(int claimedLevel, int reachedLevel);
  void AddDailyRushShowA_count();
  int GetDailyRushShowA_count();
  int GetDailyRushlLevelid(int SuccessNumber);
  int GetRewardState(int index);
  void SetRewardState(int index, int state);
  bool GetDailyRushAds(int SuccessNumber);
  std::vector<RewardInfo> GetDailyRushCountPool(int SuccessNumber);
  static int GetMappedValue(int input);

  // Once per passed normal level, after the next level was stored.
  void SuccessDailyHandle();

  // Free revive.
  static bool IsFailNoAdsReward();
  static void SetFailNoAdsRewardState();

  // Win chest: a tier, then an entry of its pool.
  static std::string GenerateRandomRewards(std::string& outTier);
  static Kivra::OrderedMap<RewardInfo, int> GetRewardPool(std::string_view tier);
  static void ShowRewardPanel(const std::vector<RewardInfo>& rewardInfo);

  // Interstitial after a first failure.
  static void SuccessTEST_First_Fail();
  static bool GetTEST_First_FailState();
  static void First_FailEvent();

  // Level 100 to 200 variants.
  static bool CheckLevelTest(int level);

  // Extra tray slot.
  bool Card_Is_Six();
  bool Card_Is_Time();
  void AddCardsTime();
  Kivra::DateTime GetCardsTime();
  bool CheckCardsTime();
  void Event_Cards_Handle(std::string_view EventName);

 private:
  const std::vector<int32_t>& RushLevels();
};
KIVRA_ENUM_NAMES(UserData::DailyEvent, OpenResuAdsTime, DailyRushOpen, ShowUpdatePanel, GetDailyAward_Reward,
                 DailyAwardPanelPop_Home, DailyAwardPanelSuccessNumber, DailyAwardPanelPop_Success,
                 TEST_First_Fail_State)

}  // namespace MainGame
