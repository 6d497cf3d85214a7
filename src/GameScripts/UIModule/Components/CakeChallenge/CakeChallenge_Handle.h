#pragma once
// The cake challenge: a timed event in which the cake tiles of passed levels
// score, ranked against a generated list of robot players whose scores grow
// with time, with a prize by final rank once it has ended.
//
// Stored state goes through CPlayerPrefs (encrypted); the class-wide flags
// carry one level end to the screens that show it and live for the process.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/Sprite.h"
#include "GameScripts/Model/BoardCache.h"
#include "GameScripts/Model/RewardInfo.h"
#include "GameScripts/Model/RobotData.h"
#include "GameScripts/Rules/Dealing.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

// The result of the last level end.
enum class CakeState : int32_t {
  None = 0,
  UserFirstHaveCake = 1,
  UserHaveRankChange = 2,
  UserHaveRankNoChange = 3,
};
KIVRA_ENUM_NAMES(CakeState, None, UserFirstHaveCake, UserHaveRankChange, UserHaveRankNoChange)

// The leaderboard is one shared list: the ranking dialog keeps the list it
// was given and changes that same object.
using RobotList = std::vector<RobotData>;
using RobotListRef = std::shared_ptr<RobotList>;

class CakeChallenge_Handle : public ZorvFramework::TMonoSingleton<CakeChallenge_Handle> {
  KIVRA_COMPONENT(CakeChallenge_Handle, ZorvFramework::TMonoSingleton<CakeChallenge_Handle>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/CakeChallenge_Handle";
  static constexpr int32_t kFirstEventLevel = 29;

  void OnSingletonInit() override;

  // ---- stored state --------------------------------------------------------
  // An absent or unreadable date reads as the largest date-time.
  Kivra::DateTime CakeChallengeStartTime();
  void SetCakeChallengeStartTime(Kivra::DateTime value);
  Kivra::DateTime CakeChallengeEndTime();
  void SetCakeChallengeEndTime(Kivra::DateTime value);
  // Passes counted since the last event ended; the fifth opens the next.
  int32_t CakeSuccessLevelNumber();
  void SetCakeSuccessLevelNumber(int32_t value);
  // Levels passed since the current event opened (reported only).
  int32_t CakeSuccessLevelNumber_Ing();
  void SetCakeSuccessLevelNumber_Ing(int32_t value);
  // The last event's prize has been handled.
  bool CakeChallengeGift_Kay();
  void SetCakeChallengeGift_Kay(bool value);
  int32_t CakeOpenNumber();
  void SetCakeOpenNumber(int32_t value);

  // ---- rules ---------------------------------------------------------------
  static bool OpenCkaeTest();
  // An event runs: the switch, past level 28, start <= now <= end.
  bool CheckStartCakeState();
  // An ended event's score is still unpaid.
  bool PrizePending();
  void Cake_CheckLevelEndState(int32_t levelID);
  void LevelEndHandle();
  void OpenCake();
  void GameFail();
  void EndCakeState();
  void SetCakeState(CakeState state);
  CakeState GetCakeState() const { return _currentState; }
  bool GetCakeState(CakeState state) const { return _currentState == state; }
  void DefaultState() { _currentState = CakeState::None; }
  static void ShowCakeView(bool isPopUp, bool ISFromHome);
  bool Cake_CheckHomeOpenState();
  void Cake_CheckHomeState();
  static void LeveCacheHandle(BoardCache& cache);
  static std::pair<int32_t, int32_t> FindReplacement(const Rules::IconCounts& groups);
  static std::vector<RewardInfo> CakeChallengeRewards(int32_t rankIndex);
  static Kivra::DateTime GetRandomTimeBetween20And22();
  void CleanLevelCache();

  // Pays the prize of `rank` once: the flag, the cleared score and the
  // rewards reach the store together, whatever happens to the screen.
  Kivra::Task<> PayPrize(int32_t rank);

  // ---- robot leaderboard ---------------------------------------------------
  RobotListRef GetLeveCache();
  // A null list deletes the stored one.
  void UpdateLevelCache(const RobotList* list);
  static RobotList GenerateRobotData();
  static std::vector<int32_t> GenerateRobotScores();
  std::vector<std::string> GetUsernames(int number);
  static std::string GenerateRandomUsername();
  static RobotList& AssignTypes(RobotList& list);
  // Advances one robot's score to now, within the stored event's end.
  static void CalculateCurrentScore(RobotData& robot);
  static void CalculateCurrentScore(RobotData& robot, Kivra::DateTime now, Kivra::DateTime end);
  // Stable: the player's entry before equal robots.
  static void SortRobotsByScore(RobotList* list);
  int32_t GetUserRank(bool RefreshTime);
  int32_t GetRankByScore(int32_t score) const;
  static int32_t GetRankByScore(const RobotList* list, int32_t score);
  static void MoveRobot(RobotList& list, int32_t oldIndex, int32_t newIndex);
  void ReftRankIndex();
  static void SortRobotsByRank(RobotList& list);
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    size_t n = list.size();
    while (n > 1) {
      const size_t k = size_t(Kivra::Random::Current().Range(0, int(n)));
      --n;
      std::swap(list[n], list[k]);
    }
  }
  // The name table; tests set their own.
  static void SetNameTable(std::vector<std::string> names) { _initialNames = std::move(names); }
  static const std::vector<std::string>& NameTable();

  // ---- avatars -------------------------------------------------------------
  static std::string IconNameWithId(int32_t userIconId);
  static Kivra::Sprite GetIconWithId(int32_t userIconId);
  static void GetIconColor(int32_t userIconId, Kivra::Color& top, Kivra::Color& bottom);
  static Kivra::Color HexToRGB(std::string_view hex);

  // ---- class-wide level-end flags ------------------------------------------
  static inline int32_t UserHaveCakeNumber = 0;
  static inline bool ShowCakeViewState = false;
  static inline bool FristOpenCake = false;
  static inline int32_t UserLevelHaveCakeNumber = 0;
  static inline bool CakeRankViewOpenPathIsHome = false;
  static inline Rules::IconCounts GroupsColor;
  static inline std::pair<int32_t, int32_t> _cakeData{-1, 0};
  static constexpr int32_t SelfColorIds[] = {1, 7, 13, 17, 21};

  // Nothing in the game sets it; a debug tool may, to hand an event to a
  // player already past level 29.
  bool OLDUserOpenHandle = false;
  bool Cake_CheckHomeOpen = false;
  // The working leaderboard, replaced by every GetLeveCache.
  RobotListRef myRobots = std::make_shared<RobotList>();

 private:
  static int32_t CurrentLevel();
  Kivra::DateTime ReadDate(const char* key);
  CakeState _currentState = CakeState::None;
  static inline std::vector<std::string> _initialNames;
};

// A switched-off feature: nothing is a dragon level.
class DragonLevel_Handle : public ZorvFramework::TMonoSingleton<DragonLevel_Handle> {
  KIVRA_COMPONENT(DragonLevel_Handle, ZorvFramework::TMonoSingleton<DragonLevel_Handle>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/DragonLevel_Handle";
  bool IsDragonLevel(int32_t level) const {
    (void)level;
    return false;
  }
  bool IsUnlock() const;
  // One slot-machine spin.
  bool GetReward();
  void StartGame() {}
};

}  // namespace MainGame
