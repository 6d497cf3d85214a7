/*
 * Fixes one spelling for each conversion event, so that the name reported and the settings key
 * looked up for its token can't drift apart. Callers pick a constant, report it, and pass the same
 * constant to Token. kNames gathers the constants for code that has to walk through them all.
 */
#pragma once
// The conversion events: each name is what analytics and app events receive,
// and stands for an attribution token kept in the settings (account
// configuration) as "adjustToken." followed by the name.
//
//   EventHelper::LogIncreaseEvent(AdJustEvent::Pass_Level_5, AdJustEvent::Token(AdJustEvent::Pass_Level_5));
#include <string>
#include <string_view>

namespace MainGame {

class AdJustEvent {
 public:
  // Each string repeats its identifier. Changing the text changes both the reported event and the
  // settings key, so the stored token would no longer be found.
  static constexpr const char* Pass_Level_5 = "Pass_Level_5";
  static constexpr const char* Pass_Level_10 = "Pass_Level_10";
  static constexpr const char* Pass_Level_20 = "Pass_Level_20";
  static constexpr const char* Pass_Level_30 = "Pass_Level_30";
  // AdsHelper::LogADLTVEvents reports these five, each at most once per stored flag, when the
  // advertising revenue reaches the threshold configured for 10, 20, 30, 40 or 50.
  static constexpr const char* AdLTV_OneDay_Top10Percent = "AdLTV_OneDay_Top10Percent";
  static constexpr const char* AdLTV_OneDay_Top20Percent = "AdLTV_OneDay_Top20Percent";
  static constexpr const char* AdLTV_OneDay_Top30Percent = "AdLTV_OneDay_Top30Percent";
  static constexpr const char* AdLTV_OneDay_Top40Percent = "AdLTV_OneDay_Top40Percent";
  static constexpr const char* AdLTV_OneDay_Top50Percent = "AdLTV_OneDay_Top50Percent";
  // AdsHelper::LogShowAdCount sends these six on the first day; the last digit is the number of
  // the advertisement shown, from the third to the eighth.
  static constexpr const char* Value_01_3 = "Value_01_3";
  static constexpr const char* Value_01_4 = "Value_01_4";
  static constexpr const char* Value_01_5 = "Value_01_5";
  static constexpr const char* Value_01_6 = "Value_01_6";
  static constexpr const char* Value_01_7 = "Value_01_7";
  static constexpr const char* Value_01_8 = "Value_01_8";
  // Separate from Pass_Level_30 above: the strings differ, so each has its own settings key and
  // token.
  static constexpr const char* User_pass_level_30 = "User_pass_level_30";
  static constexpr const char* User_pass_level_50 = "User_pass_level_50";
  static constexpr const char* User_pass_level_100 = "User_pass_level_100";
  static constexpr const char* User_pass_level_150 = "User_pass_level_150";
  static constexpr const char* User_pass_level_200 = "User_pass_level_200";
  static constexpr const char* User_pass_level_300 = "User_pass_level_300";
  static constexpr const char* User_pass_level_400 = "User_pass_level_400";
  static constexpr const char* User_pass_level_500 = "User_pass_level_500";
  static constexpr const char* User_pass_level_600 = "User_pass_level_600";
  static constexpr const char* Pass_OneDay_Level_15 = "Pass_OneDay_Level_15";
  static constexpr const char* Pass_ThreeDay_Level_20 = "Pass_ThreeDay_Level_20";
  static constexpr const char* D7_Value_15_PASS_40 = "D7_Value_15_PASS_40";
  static constexpr const char* D7_Value_20_PASS_40 = "D7_Value_20_PASS_40";
  static constexpr const char* D7_Value_25_PASS_40 = "D7_Value_25_PASS_40";
  static constexpr const char* D0_PASS15_D7_PASS_40 = "D0_PASS15_D7_PASS_40";
  // Begins with the whole of AdLTV_OneDay_Top30Percent, so names must be compared in full; a
  // prefix test would confuse the two events.
  static constexpr const char* AdLTV_OneDay_Top30Percent_D7_PASS_40 = "AdLTV_OneDay_Top30Percent_D7_PASS_40";
  static constexpr const char* AdLTV_OneDay_Top40Percent_D7_PASS_40 = "AdLTV_OneDay_Top40Percent_D7_PASS_40";
  static constexpr const char* AdLTV_OneDay_Top50Percent_D7_PASS_40 = "AdLTV_OneDay_Top50Percent_D7_PASS_40";
  // This run goes from 50 down to 10, the opposite of the OneDay run, so matching the two by
  // position would pair the wrong tiers.
  static constexpr const char* AdLTV_ThreeDay_Top50Percent = "AdLTV_ThreeDay_Top50Percent";
  static constexpr const char* AdLTV_ThreeDay_Top40Percent = "AdLTV_ThreeDay_Top40Percent";
  static constexpr const char* AdLTV_ThreeDay_Top30Percent = "AdLTV_ThreeDay_Top30Percent";
  static constexpr const char* AdLTV_ThreeDay_Top20Percent = "AdLTV_ThreeDay_Top20Percent";
  static constexpr const char* AdLTV_ThreeDay_Top10Percent = "AdLTV_ThreeDay_Top10Percent";
  static constexpr const char* ThreeDay_Reward_5 = "ThreeDay_Reward_5";
  static constexpr const char* SevenDay_Reward_10 = "SevenDay_Reward_10";

  // Has to follow the constants, since its initialisers use them. It holds each of them once, in
  // the order declared. A new constant must be added here by hand: the compiler accepts a list
  // that lacks it, and code that walks the list would pass it by.
  static constexpr const char* kNames[] = {
      Pass_Level_5,
      Pass_Level_10,
      Pass_Level_20,
      Pass_Level_30,
      AdLTV_OneDay_Top10Percent,
      AdLTV_OneDay_Top20Percent,
      AdLTV_OneDay_Top30Percent,
      AdLTV_OneDay_Top40Percent,
      AdLTV_OneDay_Top50Percent,
      Value_01_3,
      Value_01_4,
      Value_01_5,
      Value_01_6,
      Value_01_7,
      Value_01_8,
      User_pass_level_30,
      User_pass_level_50,
      User_pass_level_100,
      User_pass_level_150,
      User_pass_level_200,
      User_pass_level_300,
      User_pass_level_400,
      User_pass_level_500,
      User_pass_level_600,
      Pass_OneDay_Level_15,
      Pass_ThreeDay_Level_20,
      D7_Value_15_PASS_40,
      D7_Value_20_PASS_40,
      D7_Value_25_PASS_40,
      D0_PASS15_D7_PASS_40,
      AdLTV_OneDay_Top30Percent_D7_PASS_40,
      AdLTV_OneDay_Top40Percent_D7_PASS_40,
      AdLTV_OneDay_Top50Percent_D7_PASS_40,
      AdLTV_ThreeDay_Top50Percent,
      AdLTV_ThreeDay_Top40Percent,
      AdLTV_ThreeDay_Top30Percent,
      AdLTV_ThreeDay_Top20Percent,
      AdLTV_ThreeDay_Top10Percent,
      ThreeDay_Reward_5,
      SevenDay_Reward_10,
  };

  // The token of a conversion event; empty (logged) when the settings lack it.
  static std::string Token(std::string_view name);
};

}  // namespace MainGame
