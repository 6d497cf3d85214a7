#pragma once
// Typed properties over the most used keys of the player's state, each one
// key, stored encrypted.
#include <cstdint>
#include <string>

namespace MainGame {

class SaveData {
 public:
  static int32_t GameLevel();
  static void SetGameLevel(int32_t v);
  static int32_t GameRealLevel();
  static void SetGameRealLevel(int32_t v);
  static int32_t GameRePlayLevel();
  static void SetGameRePlayLevel(int32_t v);
  static int32_t BackCount();
  static void SetBackCount(int32_t v);
  static int32_t SolveCount();
  static void SetSolveCount(int32_t v);
  static int32_t ShuffleCount();
  static void SetShuffleCount(int32_t v);
  // Only the wallet writes it: UserMgr keeps the balance in memory.
  static int32_t UserCoins();
  static void SetUserCoins(int32_t v);
  static bool RemoveAds();
  static void SetRemoveAds(bool v);
  static float PurchaseCost();
  static void SetPurchaseCost(float v);
  static std::string PurchaseLastId();
  static void SetPurchaseLastId(const std::string& v);
  static std::string FCMToken();
  static void SetFCMToken(const std::string& v);
  static std::string IpInfo();
  static void SetIpInfo(const std::string& v);
  // Default off while the player is in group 2 of "TEST_Shockoff", asked at each read.
  static bool Vibration();
  static void SetVibration(bool v);
  static int32_t BaseColorCount();
  static void SetBaseColorCount(int32_t v);
  static bool UserNotificationOpened();
  static void SetUserNotificationOpened(bool v);
  static int32_t RewardedAdNumber();
  static void SetRewardedAdNumber(int32_t v);
  static int32_t UserCakeNumber();
  static void SetUserCakeNumber(int32_t v);
  static int32_t UserCakeNumberMAX();
  static void SetUserCakeNumberMAX(int32_t v);
  static int32_t UserCakeNumberSum();
  static void SetUserCakeNumberSum(int32_t v);
  static int32_t CallCount();
  static void SetCallCount(int32_t v);
  static int32_t CallSettingCount();
  static void SetCallSettingCount(int32_t v);
  static std::string LastCallTime();
  static void SetLastCallTime(const std::string& v);
  static int32_t UserSkin();
  static void SetUserSkin(int32_t v);
  static int32_t RewardLowNumber();
  static void SetRewardLowNumber(int32_t v);
  static int32_t GetDailyRushShowA_count();
  static void SetGetDailyRushShowA_count(int32_t v);
  static bool GetDailyRushRewardState();
  static void SetGetDailyRushRewardState(bool v);
  static int32_t UserUpdateShowNumber();
  static void SetUserUpdateShowNumber(int32_t v);
  // Counts calendar days with a start: the setter writes only on a new day
  // (not on the same day, nor after the clock was set back).
  static int32_t PlayedDays();
  static void SetPlayedDays(int32_t v);
  static int32_t UserGetDailyAwardCount();
  static void SetUserGetDailyAwardCount(int32_t v);
  static int32_t VictoryBasketCount();
  static void SetVictoryBasketCount(int32_t v);
  static int32_t VictoryBasketAddMatchedLevelID();
  static void SetVictoryBasketAddMatchedLevelID(int32_t v);
  static int32_t Ads_Add_CardsCountState();
  static void SetAds_Add_CardsCountState(int32_t v);
  // "yyyyMMddHHmmss", or the four letters "null" when never set.
  static std::string Ads_Add_CardsCountTime();
  static void SetAds_Add_CardsCountTime(const std::string& v);
};

}  // namespace MainGame
