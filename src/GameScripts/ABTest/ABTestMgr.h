/*
 * Keeps one group number per test key and answers the game's questions about it. Draws return
 * nothing: the batches and the level trigger run them, and game code reads the outcome through
 * GetABTestGroup or its yes-or-no form. The readers and Assigned work on the same numbers, so a
 * group set at start-up is what a screen sees later in the run. A batch has to run before any code
 * that depends on its groups, or that code sees 0 and behaves as for an unassigned player.
 */
#pragma once
// The player's experiment groups, drawn on the device and kept for good: 0
// unassigned, 1 control, 2 and up variants. Each draw takes one uniform number
// from the engine's generator and logs the variant's event. The start-up
// batches also fix some groups on every start, over whatever was stored.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace MainGame {

// Callers pass keys as text and get plain integers back, so a mistyped key does not fail to
// compile. Use the constants below instead of literals. No lock stands beside the map, so keep the
// calls on one thread.
class ABTestMgr : public ZorvFramework::TSingleton<ABTestMgr> {
 public:
  // Test keys; a key's text is the stored key.
  static constexpr const char* TestReviewPop = "test_review_pop";
  // Changing a key's text abandons the groups stored under the old text: every player would read 0
  // for it and count as unassigned again. Renaming only the constant is harmless.
  static constexpr const char* TestShock = "test_shock";
  static constexpr const char* TestLevel1_50 = "test_level_1_50";
  static constexpr const char* TestLevel51_100 = "test_level_51_100";
  // Capitals count in these texts. The two level keys above are lower case and this one is not, so
  // neither style can be applied to all of them.
  static constexpr const char* TEST_Level101_200 = "TEST_Level101_200";
  static constexpr const char* TestVaskAndBanner = "test_vask_and_banner";
  static constexpr const char* TEST_Shockoff = "TEST_Shockoff";
  static constexpr const char* TEST_Level201_300 = "TEST_Level201_300";
  static constexpr const char* TEST_Push = "TEST_Push";
  static constexpr const char* TEST_Vask_Banner = "TEST_Vask_Banner";
  static constexpr const char* TEST_Oldfriendly = "TEST_Oldfriendly";
  static constexpr const char* TEST_Level301_400 = "TEST_Level301_400";
  static constexpr const char* TEST_Level401_500 = "TEST_Level401_500";
  static constexpr const char* TEST_Level501_600 = "TEST_Level501_600";
  static constexpr const char* TEST_Shadow = "TEST_Shadow";
  static constexpr const char* TEST_Cake_Challenge = "TEST_Cake_Challenge";
  static constexpr const char* TEST_PassGift_Reward = "TEST_PassGift_Reward";
  static constexpr const char* TEST_Commercialization_V1 = "TEST_Commercialization_V1";
  static constexpr const char* TEST_Push_V1 = "TEST_Push_V1";
  static constexpr const char* TEST_Push_V_NewKay = "TEST_Push_V_NewKay";
  static constexpr const char* TEST_CoinBack = "TEST_CoinBack";
  static constexpr const char* TEST_Vask_Widen = "TEST_Vask_Widen";
  static constexpr const char* TEST_Coreusers_Inter = "TEST_Coreusers_Inter";
  // Keys match on their whole text. This one begins with the text of TEST_Vask_Banner, yet the two
  // hold separate groups.
  static constexpr const char* TEST_Vask_Banner20s = "TEST_Vask_Banner20s";
  static constexpr const char* TEST_Reward_Price_Show_V1 = "TEST_Reward_Price_Show_V1";
  static constexpr const char* TEST_Vask_Inter_ABC_BRMX = "TEST_Vask_Inter_ABC_BRMX";
  static constexpr const char* TEST_Effects = "TEST_Effects";
  static constexpr const char* TEST_Vask_Request_Reduce = "TEST_Vask_Request_Reduce";
  static constexpr const char* TEST_WinReward = "TEST_WinReward";
  static constexpr const char* TEST_Free_Revive = "TEST_Free_Revive";
  static constexpr const char* TEST_Tiles_715 = "TEST_Tiles_715";
  static constexpr const char* TEST_CoinBack_NEW = "TEST_CoinBack_NEW";
  static constexpr const char* TEST_Challenge = "TEST_Challenge";
  // The constant and its text differ in spelling here, as in several keys below. Look for the
  // text, not the constant's name, when reading stored values.
  static constexpr const char* TestClickFail = "TEST_Clickfail";
  static constexpr const char* TestPushCoin = "TEST_Push_Coin";
  static constexpr const char* TestTileBg = "TEST_Tilebg";
  static constexpr const char* Test_BG_725 = "Test_BG_725";
  static constexpr const char* TEST_PassLevelBonus = "TEST_PassLevelBonus";
  // A second version has a text of its own, so a player already grouped under TEST_Cake_Challenge
  // still starts at 0 here and can be drawn afresh.
  static constexpr const char* TEST_Cake_Challenge_V2 = "TEST_Cake_Challenge_V2";
  static constexpr const char* TEST_Data_AA = "TEST_Data_AA";
  static constexpr const char* TEST_Vask_Request_Reduce_Reverse = "TEST_Vask_Request_Reduce_Reverse";
  static constexpr const char* TEST_Inter_Advance_Country = "TEST_Inter_Advance_Country";
  static constexpr const char* TEST_DailyReward = "TEST_DailyReward";
  static constexpr const char* TestKeyRewardNo = "test_keyreward_no";
  static constexpr const char* TEST_First_Fail = "TEST_First_Fail";
  static constexpr const char* TestVaskDay5 = "test_vask_day5";
  static constexpr const char* TEST_VaskABC_V2 = "TEST_VaskABC_V2";
  static constexpr const char* TEST_Death_Reduction_color = "TEST_Death_Reduction_color";
  static constexpr const char* TEST_Data_AA_Ou = "TEST_Data_AA_Ou";
  static constexpr const char* TEST_Update_Tips_More = "TEST_Update_Tips_More";
  static constexpr const char* TEST_New_Level101_200 = "TEST_New_Level101_200";
  static constexpr const char* TEST_SoundEffect_814 = "TEST_SoundEffect_814";
  static constexpr const char* TEST_Combo_814 = "TEST_Combo_814";
  static constexpr const char* TEST_Syllabic_814_2 = "TEST_Syllabic_814_2";
  static constexpr const char* TEST_NoAds_Pop = "TEST_NoAds_Pop";
  static constexpr const char* TEST_Scale_814 = "TEST_Scale_814";
  // The text has "User" in it and the constant does not; TEST_Frame_V2 follows the same pattern.
  static constexpr const char* TEST_Frame = "TEST_User_Frame";
  static constexpr const char* TEST_HomeStart_Inter = "TEST_HomeStart_Inter";
  static constexpr const char* TEST_Int_Bef_Revive = "TEST_Int_Bef_Revive";
  static constexpr const char* TEST_Int_Bef_Revive_Two = "TEST_Int_Bef_Revive_Two";
  static constexpr const char* TEST_Turntable = "TEST_Turntable";
  static constexpr const char* TEST_Popup14 = "TEST_Popup14";
  static constexpr const char* TEST_Level5_Inter = "TEST_Level5_Inter";
  static constexpr const char* TEST_FBG_814 = "TEST_FBG_814";
  static constexpr const char* TEST_Background_814 = "TEST_Background_814";
  static constexpr const char* TEST_Oldfriendly1 = "TEST_Oldfriendly1";
  static constexpr const char* TEST_First_Fail_V2 = "TEST_First_Fail_V2";
  static constexpr const char* TEST_VictoryBasket = "TEST_VictoryBasket";
  static constexpr const char* TEST_Wood_826 = "TEST_Wood_826";
  static constexpr const char* TEST_Push_Clear = "TEST_Push_Clear";
  static constexpr const char* TEST_BackReward = "TEST_BackReward";
  static constexpr const char* TestSegmentation1 = "test_segmentation1";
  static constexpr const char* TEST_FlyEffect = "TEST_FlyEffect";
  // ApplicationMgr reads this group to choose the first screen: 2 opens LaunchPanel, and any other
  // number, 0 included, opens LogoPanel. It therefore has to be settled in the start-up batches,
  // which run just before that choice.
  static constexpr const char* TEST_Loading = "TEST_Loading";
  static constexpr const char* TEST_Vask_Reward = "TEST_Vask_Reward";
  // Same text as TEST_Level201_300, so both constants name one stored group, and setting it
  // through either changes what the other reads.
  static constexpr const char* TEST_Level201_300_Key = "TEST_Level201_300";
  // Also a second name for an existing text, that of TEST_Level301_400.
  static constexpr const char* TEST_Level301_400_Key = "TEST_Level301_400";
  static constexpr const char* TEST_BGM = "TEST_BGM";
  static constexpr const char* TEST_Slot_SdChange = "TEST_Slot_SdChange";
  static constexpr const char* TEST_PropsTips = "TEST_PropsTips";
  static constexpr const char* TEST_Push_Art_V1 = "TEST_Push_Art_V1";
  static constexpr const char* TEST_Revive_Skip = "TEST_Revive_Skip";
  static constexpr const char* TEST_USPush_Times = "TEST_USPush_Times";
  static constexpr const char* TEST_HotRetrun2 = "TEST_HotRetrun2";
  static constexpr const char* TEST_SpaceRv = "TEST_SpaceRv";
  static constexpr const char* TEST_Syllabic_905 = "TEST_Syllabic_905";
  // Unlike the two _Key constants above, this is not a second name: its text ends in "_KEY", so
  // its group is separate from that of TEST_Level401_500.
  static constexpr const char* TEST_Level401_500_KEY = "TEST_Level401_500_KEY";
  static constexpr const char* TEST_Frame_V2 = "TEST_User_Frame_V2";

  // The stored group, read once per run and key; 0 when none.
  int GetABTestGroup(std::string_view abtest);
  // In a variant group (above 1).
  bool GetABTestGroupBool(std::string_view abtest) { return GetABTestGroup(abtest) > 1; }
  // Storing 0 makes the key unassigned again, since Assigned asks for a number above 0, and so
  // opens it to another draw. Storing 1 puts the player in control, which also closes the key to
  // draws.
  void SetAbTestGroup(std::string_view abtest, int group);

  // Start-up batches: new or old install, then everyone.
  void GroupNewUserABTest();
  // AppVersionMgr::InitAbTest runs either this or GroupNewUserABTest in a start, never both, going
  // by the install state. That state must be decided first.
  void GroupOldUserABTest();
  // Runs after the new or old batch, so when both write the same key this one has the last word.
  void GroupAllUserABTest();
  // When a normal level is passed, with the next level's number.
  void GroupWithPassLevel(int level);

  // The draws, each as its test's rule has it.
  void TEST_Push_V1_Event();
  // Call sites need no result from a draw. A key that already has a group is left alone by Draw,
  // so a draw built on it can be run again on later starts without moving the player.
  void New_TEST_CoinBack_Event();
  void New_TEST_Oldfriendly2_Event();
  void New_TEST_Data_AA_Event();
  void GroupTestTileBg();
  void GroupTEST_VaskABC_V2();
  void GroupTEST_Death_Reduction_color();
  void New_TEST_Update_Tips_More_Event();
  void New_TEST_Syllabic_814_Event();
  void New_TEST_Int_Bef_Revive_Event();
  void New_TEST_HotRetrun_Event();
  void TurnTable_New_Event();
  void New_TEST_Level5_Inter_Event();
  void New_TEST_First_Fail_V2_Event();
  void GroupTEST_NoReturnRewards_New();
  void GroupTEST_Wood_826();
  void GroupTestSegmentation1();
  void GroupTEST_FlyEffect_Event();
  void GroupTEST_Loading_Event();
  void GroupTEST_InGame_BgmChange_Event();
  void GroupTest_PropsTips_Event();
  void GroupTEST_Revive_Skip();
  void New_TEST_SpaceRv_Event();
  void GroupTEST_USPush_Times();
  void New_TEST_Syllabic_905_Event();
  void OLD_TEST_Coreusers_Inter_Event_V2();
  void Old_TEST_DailyReward_Event_ForOldUser();
  void Old_TEST_HotRetrun_Event();
  void Old_TEST_Int_Bef_Revive_Event();
  // The start-up batches are given no level, so a call from there has to obtain one first;
  // GroupWithPassLevel has the next level's number at hand.
  void TurnTable_Old_Event(int level);
  void GroupTEST_FlyEffect_Event_old();
  void GroupTEST_Loading_Event_old();
  void GroupTEST_InGame_BgmChange_Event_old();
  void GroupTEST_Revive_Skip_Old();
  // Needs a level, where New_TEST_Syllabic_905_Event takes none, so one call cannot simply be
  // swapped for the other.
  void Old_TEST_Syllabic_905_Event(int level);
  void Old_TEST_PassLevelBonus_Event();
  void GroupTestKeyRewardNo(int level);
  void GroupTEST_Push_Clear();
  void GroupTEST_Push_Art_V1();
  void GroupTEST_Frame_V2();
  void GroupTestChallengeOldUser(int level);
  void New_TEST_PassLevelBonus_Event();
  void New_TEST_DailyReward_Event();
  // Takes no level, unlike the three draws for the higher ranges that follow.
  void All_TEST_Level101_200_Event();
  void All_TEST_Level201_300_Event(int level);
  void All_TEST_Level301_400_Event(int level);
  void All_TEST_Level401_500_Event(int level);
  // Draws no trigger runs; kept with their rules.
  void GroupReviewPop();
  void GroupTestChallengeNewUser(int level);
  void New_TEST_Combo_814_Event();
  void Old_TEST_Combo_814_Event();
  void GroupTEST_NoAds_Pop();
  void Init_Test_VictoryBasket_New(int level);
  void Init_Test_VictoryBasket_Old(int level);
  void GroupTEST_Slot_SdChange_Event();
  void GroupTEST_Slot_SdChange_Event_old();
  void GroupTEST_Vask_Reward();

 private:
  // Below `threshold` the draw gives `group`; the last branch takes the rest.
  struct Branch {
    // A cut point on the scale of the single number drawn, not a share. With cut points 0.25 and
    // 0.5, a draw of 0.3 misses the first branch and lands in the second, whose share is 0.25.
    // List branches in rising order, or a later one can never be reached.
    double threshold;
    // Use 1 or more here: a branch giving 0 would leave the key unassigned and open to the next
    // draw.
    int group;
    // A borrowed pointer that is neither copied nor freed by this struct, so it should point to
    // text that outlives the draw, such as a literal.
    const char* event;  // null: no event
  };
  // Draws an unassigned key; `set` runs between storing the group and its event.
  void Draw(const char* key, std::initializer_list<Branch> branches, std::function<void(int)> set = {});
  // Control counts as assigned. For group 1 this is true while GetABTestGroupBool is false; for 0
  // both are false, and from 2 up both are true.
  bool Assigned(const char* key) { return GetABTestGroup(key) > 0; }

  // Keys are owned strings, so an entry does not depend on the lifetime of the string_view a
  // caller passed. Constants with equal text share one entry.
  std::unordered_map<std::string, int> _dict;
};

// Groups from outside the device: kept empty, so none ever comes.
struct ABTestMap {
  // One outside group: its name, the test key it is for and the number.
  struct ABTestMapValue {
    std::string group;
    std::string key;
    int value = 0;
  };
  // Each call builds a new empty map and returns it by value, so a loop over the result runs zero
  // times and adding to it affects no other caller.
  static std::unordered_map<std::string, ABTestMapValue> GetABTestMap() { return {}; }
};

class ABTestRemoteMgr : public ZorvFramework::TSingleton<ABTestRemoteMgr> {
 public:
  void Init();
  // The empty body leaves every group as it is, so its place in the start-up order does not
  // matter.
  void LoadLastConfigs() {}
};

// Names of group numbers; the game writes plain integers.
struct ABGroup {
  // The number is the letter's place in the alphabet, so A is control and B is the first variant.
  // Unassigned has no letter and must be tested as plain 0.
  static constexpr int TestGroupA = 1;
  static constexpr int TestGroupB = 2;
  static constexpr int TestGroupC = 3;
  static constexpr int TestGroupD = 4;
  static constexpr int TestGroupE = 5;
  static constexpr int TestGroupF = 6;
  static constexpr int TestGroupG = 7;
  static constexpr int TestGroupH = 8;
  static constexpr int TestGroupI = 9;
  static constexpr int TestGroupJ = 10;
  static constexpr int TestGroupK = 11;
  static constexpr int TestGroupL = 12;
  static constexpr int TestGroupM = 13;
  static constexpr int TestGroupN = 14;
  static constexpr int TestGroupO = 15;
  static constexpr int TestGroupP = 16;
  static constexpr int TestGroupQ = 17;
  static constexpr int TestGroupR = 18;
  static constexpr int TestGroupS = 19;
  static constexpr int TestGroupT = 20;
  static constexpr int TestGroupU = 21;
  static constexpr int TestGroupV = 22;
  static constexpr int TestGroupW = 23;
  static constexpr int TestGroupX = 24;
  static constexpr int TestGroupY = 25;
  static constexpr int TestGroupZ = 26;
};

}  // namespace MainGame
