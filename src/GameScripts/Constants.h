/*
 * Gives the names under which the player's state is saved, together with the difficulty numbers
 * and coin amounts the game shares. Code that reads a value and code that writes it must use the
 * same constant, since the text is the only link between them. Two cipher keys are the exception
 * to the compile-time values: they are functions that ask the settings at run time.
 */
#pragma once
// The stored keys of the player's state, prices and fixed amounts. A stored
// key's spelling is the saved format: never correct one.
#include <string>

namespace MainGame {

// Everything here is static, so no object is needed. Two constants must not share a text by
// accident, or each would overwrite the other's value.
class Constants {
 public:
  // Every value of the player's state is stored encrypted.
  static constexpr bool EncryptionPrefs = true;
  // The value cipher's key, a setting ("prefsKey").
  static const std::string& CryptoKey();
  // The level files' cipher key, a setting ("levelFileKey").
  static const std::string& LevelFileKey();

  // Level and progress.
  static constexpr const char* KEY_USER_LEVEL = "user_level";
  // A separate entry from "user_level": writing one does not move the other.
  static constexpr const char* KEY_USER_REAL_LEVEL = "user_real_level";
  static constexpr const char* KEY_USER_REPLAY_LEVEL = "user_replay_level";
  static constexpr const char* KEY_USER_LAST_LEVEL = "user_last_level";
  static constexpr const char* KEY_USER_NOT_PLAYED_LEVELS = "user_not_played_levels";
  static constexpr const char* KEY_USER_RECORD_FAILED_TIMES = "user_record_failed_times";
  static constexpr const char* KEY_USER_BASE_COLOR_COUNT = "user_base_color_count";
  static constexpr const char* KEY_USER_BASE_COLOR_LAST_CHECK_LEVEL = "user_base_color_last_check_level";
  // Mixed capitals are part of the saved text here, unlike its lower-case neighbours.
  static constexpr const char* KEY_PASS_THREEDAY_LEVEL_20 = "Pass_ThreeDay_Level_20";
  static constexpr const char* KEY_USER_LEVEL_CACHE = "user_level_cache";
  static constexpr const char* KEY_USER_DAILY_CACHE = "user_daily_cache";
  static constexpr const char* KEY_BOARD_PLAYED_CACHE = "board_played_cache";
  static constexpr const char* KEY_USER_DAILY_PLAYED_CACHE = "user_daily_played_cache";
  static constexpr const char* KEY_USER_REWARD_INFO = "user_reward_info";
  static constexpr const char* KEY_USER_SCENE_INFO = "user_scene_info";
  static constexpr const char* KEY_USER_USED_SCENE = "user_used_scene";
  static constexpr const char* KEY_USER_REPLAY_SCENE = "user_replay_scene";

  // Wallet, props and purchases.
  static constexpr const char* KEY_USER_COINTS = "user_coins";
  // The three prop counts lack the "user_" that their constants' names suggest. Adding it would
  // make existing players' counts read as absent.
  static constexpr const char* KEY_USER_UNDO_COUNT = "undo_count";
  static constexpr const char* KEY_USER_SOLVE_COUNT = "solve_count";
  static constexpr const char* KEY_USER_SHUFFLE_COUNT = "shuffle_count";
  // Unlocking is stored apart from the count, so a prop can be unlocked with none left, and
  // spending the last one does not lock it.
  static constexpr const char* KEY_USER_UNDO_UNLOCKED = "undo_unlocked";
  static constexpr const char* KEY_USER_SOLVE_UNLOCKED = "solve_unlocked";
  static constexpr const char* KEY_USER_SHUFFLE_UNLOCKED = "shuffle_unlocked";
  static constexpr const char* KEY_REMOVED_ADS = "removed_ads";
  static constexpr const char* KEY_USER_PURCHASE_COST = "user_purchase_cost";
  static constexpr const char* KEY_USER_LAST_PURCHASE = "user_last_purchase";

  // Install, days and once-only analytics flags.
  static constexpr const char* KEY_APP_VERSION = "app_version_code";
  // AppVersionMgr stores 1 for old and 2 for new. It reads an absent entry as 2, and any number
  // other than 1 as new.
  static constexpr const char* KEY_USER_STATE = "user_state_code";
  // Written on the first start as year, month, day, hour, minute and second, fourteen digits with
  // the widest unit first, so comparing two such texts also compares their times.
  static constexpr const char* KEY_APP_INSTALL_DATE = "app_install_date";
  static constexpr const char* KEY_USER_PLAY_DAYS = "user_play_days";
  static constexpr const char* KEY_USER_LAST_PLAY_DATA = "user_last_play_date";
  // Set to true by the first start's setup, in AppVersionMgr::HandlerNewUser.
  static constexpr const char* KEY_USER_NEW_INCREASE_EVENT = "user_new_increase_event";
  static constexpr const char* KEY_USER_DAY0_PASSED_15 = "user_day0_passed_15";
  // Five separate entries cover the steps from 10 to 50, so marking one leaves the rest unmarked.
  // A further step needs a new key of its own.
  static constexpr const char* KEY_USER_REVENUE_VALUE_SENDED_10 = "user_revenue_value_sended_10";
  static constexpr const char* KEY_USER_REVENUE_VALUE_SENDED_20 = "user_revenue_value_sended_20";
  static constexpr const char* KEY_USER_REVENUE_VALUE_SENDED_30 = "user_revenue_value_sended_30";
  static constexpr const char* KEY_USER_REVENUE_VALUE_SENDED_40 = "user_revenue_value_sended_40";
  static constexpr const char* KEY_USER_REVENUE_VALUE_SENDED_50 = "user_revenue_value_sended_50";
  static constexpr const char* KEY_SHOW_ADS_COUNT = "show_ads_count";
  // The text repeats the constant's name but not its capitals, so it cannot be rebuilt from the
  // name.
  static constexpr const char* KEY_APP_ADS_OPENTIME = "KEY_APP_Ads_OPENTime";
  static constexpr const char* KEY_USER_REWARDADS_NUMBER = "KEY_USER_REWARDADS_NUMBER";
  static constexpr const char* KEY_NEED_SHOW_REMOVE_ADS = "need_show_remove_ads";
  static constexpr const char* KEY_REMOVE_ADS_START_TIME = "remove_ads_start_time";

  // Features and live events.
  static constexpr const char* KEY_USER_LEVEL_RANDOM_REWARD_COUNT = "user_level_random_reward_count";
  static constexpr const char* KEY_USER_LEVEL_RANDOM_REWARD_TIME = "user_level_random_reward_time";
  // Differs from KEY_USER_LEVEL_RANDOM_REWARD_COUNT only by a second "level" in the text; the two
  // are easily confused and hold separate values.
  static constexpr const char* KEY_USER_LEVEL_RANDOM_REWARD_LEVEL_COUNT = "user_level_random_reward_level_count";
  static constexpr const char* KEY_USER_LEVEL_RANDOM_REWARD_LEVEL_TIME = "user_level_random_reward_level_time";
  static constexpr const char* KEY_USER_LEVEL_RANDOM_REWARD_INFO = "user_level_random_reward_info";
  static constexpr const char* KEY_VictoryBasketCount = "KEY_VictoryBasketCount";
  static constexpr const char* KEY_VictoryBasketAddMatched = "KEY_VictoryBasketAddMatched";
  static constexpr const char* UserGetDailyAwardCount_Key = "UserGetDailyAwardCount_Key";
  static constexpr const char* UserUpdateShowNumber = "UserUpdateShowNumber";
  static constexpr const char* RewardLowNumber = "RewardLowNumber";
  static constexpr const char* GetDailyRushShowA_count = "GetDailyRushShowA_count";
  static constexpr const char* GetDailyRushRewardStateKay = "GetDailyRushRewardStateKay";
  // Not an experiment key in spite of its prefix. ABTestMgr's TEST_Free_Revive is a different
  // text, and this one must stay different from it.
  static constexpr const char* TEST_Free_Revive_Time = "TEST_Free_Revive_Time";
  static constexpr const char* KEY_Ads_Add_CardsCountState = "KEY_Ads_Add_CardsCountState";
  static constexpr const char* KEY_Ads_Add_CardsCountTime = "KEY_Ads_Add_CardsCountTime";
  static constexpr const char* KEY_CAKE_NUMBER = "KEY_CAKE_NUMBER";
  static constexpr const char* KEY_CAKE_NUMBER_MAX = "KEY_CAKE_NUMBER_MAX";
  static constexpr const char* KEY_CAKE_NUMBER_SUM = "KEY_CAKE_NUMBER_SUM";
  static constexpr const char* KEY_CakeChallengeStartTime_Kay = "KEY_CakeChallengeStartTime_Kay";
  static constexpr const char* KEY_CakeChallengeEndTime_Kay = "KEY_CakeChallengeEndTime_Kay";
  // This key and the next share the stem "SuccessLevel" and differ only in the ending, so check
  // the ending when using either.
  static constexpr const char* KEY_CakeChallengeSuccessLevel_Kay = "KEY_CakeChallengeSuccessLevel_Kay";
  static constexpr const char* KEY_CakeChallengeSuccessLevel_Number = "KEY_CakeChallengeSuccessLevel_Number";
  static constexpr const char* KEY_CakeChallengeGift_Kay = "KEY_CakeChallengeGift_Kay";
  static constexpr const char* CakeOpenNumber_Kay = "CakeOpenNumber_Kay";
  static constexpr const char* KEY_ROOTLIST_CACHE = "KEY_ROOTLIST_CACHE";
  static constexpr const char* KEY_TURNTABLE_DATA = "KEY_TURNTABLE_DATA";
  static constexpr const char* KEY_TURNTABLE_COUNT = "KEY_TURNTABLE_COUNT";
  static constexpr const char* BackRewardActivity_Data = "BackRewardActivity_Data";
  static constexpr const char* BackRewardActivity_PassAd = "BackRewardActivity_PassAd";
  static constexpr const char* KEY_USER_DAILY_STATE = "user_daily_state";
  static constexpr const char* KEY_USER_DAILY_LEVELS = "user_daily_levels";
  static constexpr const char* KEY_USER_DAILY_LAST_LEVEL = "user_daily_last_level";
  static constexpr const char* KEY_USER_LAST_DAILY_TIME = "user_last_daily_time";
  // Kept beside "user_last_daily_time" as a second time; updating one does not refresh the other.
  static constexpr const char* KEY_USER_LAST_DAILY_UPDATE_TIME = "user_last_daily_update_time";
  static constexpr const char* KEY_USER_TROPHIES = "user_trophies";
  static constexpr const char* KEY_USER_UNCLAIMED_TROPHIES = "user_unclaimed_trophies";

  // Settings, profile, notifications and prompts.
  static constexpr const char* KEY_USERSKIN = "KEY_USERSKIN";
  static constexpr const char* KEY_USER_VIBRATION = "user_has_vibration";
  static constexpr const char* KEY_USER_FCM_TOKEN = "user_fcm_token";
  static constexpr const char* KEY_USER_IP_INFO_CACHE = "user_ip_info_cache";
  static constexpr const char* KEY_USER_NOTIFICATION_OPENED = "user_notification_opened";
  static constexpr const char* KEY_CHECKED_NOTIFICATION_PERMISSION = "checked_notification_permission";
  static constexpr const char* KEY_SHOWED_OVERLAY_PERMISSION = "showed_overlay_permission";
  static constexpr const char* KEY_USER_CHECKED_NOTIFICATION = "user_check_notification";
  // The saved texts of these three start with "CakeMethod_", which their constants' names do not
  // show.
  static constexpr const char* KEY_LAST_CALL_TIME = "CakeMethod_LastCallTime";
  static constexpr const char* KEY_CALL_COUNT = "CakeMethod_CallCount";
  static constexpr const char* KEY_CALL_SETTING_COUNT = "CakeMethod_CallCount_Setting";
  static constexpr const char* KEY_USER_RECEIVED_PUSH_COINS = "user_received_push_coins";
  static constexpr const char* KEY_USER_SHOWED_PUSH_GUIDE = "user_showed_push_guide";
  static constexpr const char* KEY_SHOWED_FULL_GUIDE = "guide_full_showed";
  static constexpr const char* KEY_USER_RATE_US = "user_rate_us";
  static constexpr const char* KEY_USER_RATE_US_COUNT = "user_rate_us_count";
  static constexpr const char* KEY_USER_RATE_US_SUBMIT_COUNT = "user_rate_us_submit_count";
  // Independent of the install state: what AppVersionMgr decides is saved under KEY_USER_STATE and
  // does not change this entry.
  static constexpr const char* CakeIsNewUser = "CakeIsNewUser";
  // Prefixes of keys formed with "_" and a source.
  static constexpr const char* KEY_CHECK_NOTIFICATION_TIMES = "check_notification_times";
  // A source called "home" would give "push_pop_show_times_home", so each source has a count of
  // its own and the bare prefix is not where those counts are found.
  static constexpr const char* KEY_PUSH_POP_SHOW_TIMES = "push_pop_show_times";

  // Difficulty classes of the difficulty table.
  static constexpr int LevelDifficultyNormal = -1;
  // Zero already means hard, so a variable left at 0 does not mean normal; start from
  // LevelDifficultyNormal instead. The three numbers rise with difficulty and can be compared.
  static constexpr int LevelDifficultyHard = 0;
  static constexpr int LevelDifficultyExHard = 1;

  // Prices and fixed amounts.
  static constexpr int UndoCoins = 100;
  // With 300 coins a player can pay for three undos, two shuffles, or one solve with 100 left
  // over.
  static constexpr int ShuffleCoins = 150;
  static constexpr int SolveCoins = 200;
  // Taken from 300 coins this leaves 60, too few for any of the three props above.
  static constexpr int Resurrection = 240;
  // The starting coins do not come from here: AppVersionMgr::HandlerNewUser adds a literal 300.
  // Changing the starting amount means changing that call, and changing this constant leaves it
  // untouched.
  static constexpr int GiveCoins = 300;
  static constexpr int PushRewardCount = 50;
  // Equal to PushRewardCount but a separate constant, so either amount can change alone.
  static constexpr int TurnTableCoins = 50;
  static constexpr int TurnTableBaseReward = 5;
  static constexpr int LevelRandomRewardCoins = 20;
};

}  // namespace MainGame
