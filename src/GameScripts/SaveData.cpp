/*
 * Maps typed getters and setters onto preference keys, passing one shared encryption flag on reads
 * and writes alike. Nothing is cached here: each getter goes to the preferences and names the
 * default that stands in when no value is stored. Texts pass through a local helper that reports a
 * value it cannot decrypt. Two properties do more than hand a value on: the vibration default
 * depends on a test group, and the played-days setter may decline to write and keeps a second key
 * with the day it last wrote.
 */
#include "GameScripts/SaveData.h"

#include "Engine/Core/DateTime.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/TimeUtilities.h"

namespace MainGame {

namespace {
// Getter and setter of a key must agree on this flag, so code that reaches the same keys directly
// through CPlayerPrefs has to pass the same value.
constexpr bool kCrypto = Constants::EncryptionPrefs;
// A text that does not decrypt reads as the default, as for numbers.
std::string Text(const char* key, std::string_view defaultValue) {
  // An empty optional means the stored text could not be decrypted. It is kept apart from an empty
  // text, which is a valid value and is returned as it is.
  auto v = CPlayerPrefs::GetString(key, defaultValue, kCrypto);
  if (!v) {
    CPlayerPrefs::ReportBadValue(key, "does not decrypt");
    return std::string(defaultValue);
  }
  return *v;
}
}  // namespace

// Levels count from 1, so a player with nothing stored starts on level 1 and not 0. The file
// number below has the same default.
int32_t SaveData::GameLevel() { return CPlayerPrefs::GetInt(Constants::KEY_USER_LEVEL, 1, kCrypto); }
void SaveData::SetGameLevel(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_LEVEL, v, kCrypto); }

int32_t SaveData::GameRealLevel() { return CPlayerPrefs::GetInt(Constants::KEY_USER_REAL_LEVEL, 1, kCrypto); }
void SaveData::SetGameRealLevel(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_REAL_LEVEL, v, kCrypto); }

// The default 1 equals the initial replayLevel of Rules::ReplayQueue, so a queue filled from an
// empty store starts at the same candidate file as a default-built one.
int32_t SaveData::GameRePlayLevel() { return CPlayerPrefs::GetInt(Constants::KEY_USER_REPLAY_LEVEL, 1, kCrypto); }
void SaveData::SetGameRePlayLevel(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_REPLAY_LEVEL, v, kCrypto); }

// The setter replaces the count and adds no range check or arithmetic. Spending one is a read, a
// subtraction and a write by the caller, who also has to keep the count from going below zero.
int32_t SaveData::BackCount() { return CPlayerPrefs::GetInt(Constants::KEY_USER_UNDO_COUNT, 0, kCrypto); }
void SaveData::SetBackCount(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_UNDO_COUNT, v, kCrypto); }

int32_t SaveData::SolveCount() { return CPlayerPrefs::GetInt(Constants::KEY_USER_SOLVE_COUNT, 0, kCrypto); }
void SaveData::SetSolveCount(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_SOLVE_COUNT, v, kCrypto); }

int32_t SaveData::ShuffleCount() { return CPlayerPrefs::GetInt(Constants::KEY_USER_SHUFFLE_COUNT, 0, kCrypto); }
void SaveData::SetShuffleCount(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_SHUFFLE_COUNT, v, kCrypto); }

// Overwrites the whole balance. A write that bypasses the wallet would leave the wallet's
// in-memory balance out of step with the stored one.
int32_t SaveData::UserCoins() { return CPlayerPrefs::GetInt(Constants::KEY_USER_COINTS, 0, kCrypto); }
void SaveData::SetUserCoins(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_COINTS, v, kCrypto); }

int32_t SaveData::BaseColorCount() { return CPlayerPrefs::GetInt(Constants::KEY_USER_BASE_COLOR_COUNT, 0, kCrypto); }
void SaveData::SetBaseColorCount(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_BASE_COLOR_COUNT, v, kCrypto); }

int32_t SaveData::RewardedAdNumber() { return CPlayerPrefs::GetInt(Constants::KEY_USER_REWARDADS_NUMBER, 0, kCrypto); }
void SaveData::SetRewardedAdNumber(int32_t v) {
  CPlayerPrefs::SetInt(Constants::KEY_USER_REWARDADS_NUMBER, v, kCrypto);
}

int32_t SaveData::UserCakeNumber() { return CPlayerPrefs::GetInt(Constants::KEY_CAKE_NUMBER, 0, kCrypto); }
void SaveData::SetUserCakeNumber(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_CAKE_NUMBER, v, kCrypto); }

int32_t SaveData::UserCakeNumberMAX() { return CPlayerPrefs::GetInt(Constants::KEY_CAKE_NUMBER_MAX, 0, kCrypto); }
void SaveData::SetUserCakeNumberMAX(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_CAKE_NUMBER_MAX, v, kCrypto); }

int32_t SaveData::UserCakeNumberSum() { return CPlayerPrefs::GetInt(Constants::KEY_CAKE_NUMBER_SUM, 0, kCrypto); }
void SaveData::SetUserCakeNumberSum(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_CAKE_NUMBER_SUM, v, kCrypto); }

// Starts at 1, unlike the counters above that start at 0, so a result of 1 does not tell whether
// anything was ever stored. The settings counter below works the same way.
int32_t SaveData::CallCount() { return CPlayerPrefs::GetInt(Constants::KEY_CALL_COUNT, 1, kCrypto); }
void SaveData::SetCallCount(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_CALL_COUNT, v, kCrypto); }

int32_t SaveData::CallSettingCount() { return CPlayerPrefs::GetInt(Constants::KEY_CALL_SETTING_COUNT, 1, kCrypto); }
void SaveData::SetCallSettingCount(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_CALL_SETTING_COUNT, v, kCrypto); }

int32_t SaveData::UserSkin() { return CPlayerPrefs::GetInt(Constants::KEY_USERSKIN, 0, kCrypto); }
void SaveData::SetUserSkin(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USERSKIN, v, kCrypto); }

int32_t SaveData::RewardLowNumber() { return CPlayerPrefs::GetInt(Constants::RewardLowNumber, 0, kCrypto); }
void SaveData::SetRewardLowNumber(int32_t v) { CPlayerPrefs::SetInt(Constants::RewardLowNumber, v, kCrypto); }

int32_t SaveData::GetDailyRushShowA_count() {
  return CPlayerPrefs::GetInt(Constants::GetDailyRushShowA_count, 0, kCrypto);
}
void SaveData::SetGetDailyRushShowA_count(int32_t v) {
  CPlayerPrefs::SetInt(Constants::GetDailyRushShowA_count, v, kCrypto);
}

int32_t SaveData::UserUpdateShowNumber() { return CPlayerPrefs::GetInt(Constants::UserUpdateShowNumber, 0, kCrypto); }
void SaveData::SetUserUpdateShowNumber(int32_t v) { CPlayerPrefs::SetInt(Constants::UserUpdateShowNumber, v, kCrypto); }

// Also starts at 1: a caller that tests for 0 to find a new player would not find one.
int32_t SaveData::UserGetDailyAwardCount() {
  return CPlayerPrefs::GetInt(Constants::UserGetDailyAwardCount_Key, 1, kCrypto);
}
void SaveData::SetUserGetDailyAwardCount(int32_t v) {
  CPlayerPrefs::SetInt(Constants::UserGetDailyAwardCount_Key, v, kCrypto);
}

int32_t SaveData::VictoryBasketCount() { return CPlayerPrefs::GetInt(Constants::KEY_VictoryBasketCount, 0, kCrypto); }
void SaveData::SetVictoryBasketCount(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_VictoryBasketCount, v, kCrypto); }

int32_t SaveData::VictoryBasketAddMatchedLevelID() {
  return CPlayerPrefs::GetInt(Constants::KEY_VictoryBasketAddMatched, 0, kCrypto);
}
void SaveData::SetVictoryBasketAddMatchedLevelID(int32_t v) {
  CPlayerPrefs::SetInt(Constants::KEY_VictoryBasketAddMatched, v, kCrypto);
}

int32_t SaveData::Ads_Add_CardsCountState() {
  return CPlayerPrefs::GetInt(Constants::KEY_Ads_Add_CardsCountState, 0, kCrypto);
}
void SaveData::SetAds_Add_CardsCountState(int32_t v) {
  CPlayerPrefs::SetInt(Constants::KEY_Ads_Add_CardsCountState, v, kCrypto);
}

bool SaveData::RemoveAds() { return CPlayerPrefs::GetBool(Constants::KEY_REMOVED_ADS, false, kCrypto); }
void SaveData::SetRemoveAds(bool v) { CPlayerPrefs::SetBool(Constants::KEY_REMOVED_ADS, v, kCrypto); }

// On until the player's choice is stored; the other flags with a fixed default start at false.
bool SaveData::UserNotificationOpened() {
  return CPlayerPrefs::GetBool(Constants::KEY_USER_NOTIFICATION_OPENED, true, kCrypto);
}
void SaveData::SetUserNotificationOpened(bool v) {
  CPlayerPrefs::SetBool(Constants::KEY_USER_NOTIFICATION_OPENED, v, kCrypto);
}

bool SaveData::GetDailyRushRewardState() {
  return CPlayerPrefs::GetBool(Constants::GetDailyRushRewardStateKay, false, kCrypto);
}
void SaveData::SetGetDailyRushRewardState(bool v) {
  CPlayerPrefs::SetBool(Constants::GetDailyRushRewardStateKay, v, kCrypto);
}

// An empty result stands for nothing stored as well as for text that failed to decrypt; only the
// report from the helper tells them apart. The other texts with an empty default behave alike.
std::string SaveData::PurchaseLastId() { return Text(Constants::KEY_USER_LAST_PURCHASE, ""); }
void SaveData::SetPurchaseLastId(const std::string& v) {
  CPlayerPrefs::SetString(Constants::KEY_USER_LAST_PURCHASE, v, kCrypto);
}

std::string SaveData::FCMToken() { return Text(Constants::KEY_USER_FCM_TOKEN, ""); }
void SaveData::SetFCMToken(const std::string& v) { CPlayerPrefs::SetString(Constants::KEY_USER_FCM_TOKEN, v, kCrypto); }

std::string SaveData::IpInfo() { return Text(Constants::KEY_USER_IP_INFO_CACHE, ""); }
void SaveData::SetIpInfo(const std::string& v) {
  CPlayerPrefs::SetString(Constants::KEY_USER_IP_INFO_CACHE, v, kCrypto);
}

std::string SaveData::LastCallTime() { return Text(Constants::KEY_LAST_CALL_TIME, ""); }
void SaveData::SetLastCallTime(const std::string& v) {
  CPlayerPrefs::SetString(Constants::KEY_LAST_CALL_TIME, v, kCrypto);
}

// Callers have to compare with the word null and not test for empty, because that word comes back
// for an unset key and for text that does not decrypt. It must not be handed to a date parser
// unchecked.
std::string SaveData::Ads_Add_CardsCountTime() { return Text(Constants::KEY_Ads_Add_CardsCountTime, "null"); }
void SaveData::SetAds_Add_CardsCountTime(const std::string& v) {
  CPlayerPrefs::SetString(Constants::KEY_Ads_Add_CardsCountTime, v, kCrypto);
}

float SaveData::PurchaseCost() { return CPlayerPrefs::GetFloat(Constants::KEY_USER_PURCHASE_COST, 0, kCrypto); }
void SaveData::SetPurchaseCost(float v) { CPlayerPrefs::SetFloat(Constants::KEY_USER_PURCHASE_COST, v, kCrypto); }

bool SaveData::Vibration() {
  // The group only chooses the default and is not written back. A player who never touched the
  // switch therefore follows a change of group, while a stored choice wins over the group.
  const bool off = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Shockoff) == 2;
  return CPlayerPrefs::GetBool(Constants::KEY_USER_VIBRATION, !off, kCrypto);
}
void SaveData::SetVibration(bool v) { CPlayerPrefs::SetBool(Constants::KEY_USER_VIBRATION, v, kCrypto); }

int32_t SaveData::PlayedDays() { return CPlayerPrefs::GetInt(Constants::KEY_USER_PLAY_DAYS, 0, kCrypto); }
// The value may be dropped, so a caller can pass the old count plus one at each start and still
// count a day once. Reading the property back right after a set may give the old count, and a
// reset on an already counted day has no effect.
void SaveData::SetPlayedDays(int32_t v) {
  const Kivra::DateTime today = Kivra::DateTime::Today();
  const std::string last = Text(Constants::KEY_USER_LAST_PLAY_DATA, "");
  // Whole days are compared. If the last write was on the 10th, a call on the 10th returns here,
  // as does one on the 9th after the clock went back; the 11th goes on. With no readable last day
  // the write goes ahead.
  if (!last.empty() && TimeUtilities::FormatDateTime(last).Date() >= today) return;
  CPlayerPrefs::SetInt(Constants::KEY_USER_PLAY_DAYS, v, kCrypto);
  // The day has to be stored together with the count: without it, the next call on the same day
  // would count again.
  CPlayerPrefs::SetString(Constants::KEY_USER_LAST_PLAY_DATA, TimeUtilities::FormatDateTime(today), kCrypto);
}

}  // namespace MainGame
