/*
 * Puts each player into numbered test groups and remembers the result, so later code can ask which
 * variant applies. Three batches, for new, old and all users, mix random draws with fixed
 * assignments, and a fourth entry point runs draws that depend on the level just given. Random
 * draws mostly pass through Draw, which picks a group by cumulative threshold, stores it and logs
 * an event. Groups live in a memory cache backed by CPlayerPrefs. Some draws read groups stored by
 * others, so the order of calls inside a batch matters.
 */
#include "GameScripts/ABTest/ABTestMgr.h"

#include <algorithm>
#include <cctype>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "GameScripts/App/AppVersionMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/LocationUtilities.h"
#include "device/NativePlugin/DeviceUtilities.h"

namespace MainGame {

namespace {
// Upper-cased so that the comparisons with codes such as "US" hold whatever case the code arrives
// in. The cast through unsigned char keeps toupper defined for bytes above 127.
std::string Country() {
  std::string c = LocationUtilities::GetCountyCode();
  std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
  return c;
}
// New and old are tested separately, and the draws differ in which test they use: some ask for
// IsOld(), others only for not IsNew(). Swapping one for the other can change who takes part.
bool IsNew() { return AppVersionMgr::S().State() == UserState::New; }
bool IsOld() { return AppVersionMgr::S().State() == UserState::Old; }
}  // namespace

int ABTestMgr::GetABTestGroup(std::string_view abtest) {
  std::string key(abtest);
  // The first lookup of a key reads the preferences and later ones use the cache. The fallback 0
  // is cached as well, so a change made to the preferences elsewhere isn't noticed once the key
  // has been read here.
  if (auto it = _dict.find(key); it != _dict.end()) return it->second;
  int group = CPlayerPrefs::GetInt(key, 0, true);
  _dict.emplace(std::move(key), group);
  return group;
}

void ABTestMgr::SetAbTestGroup(std::string_view abtest, int group) {
  // Updates cache and preferences together so they agree. It replaces whatever was there without
  // checking, unlike Draw, so callers that must keep an earlier group test Assigned first.
  _dict[std::string(abtest)] = group;
  CPlayerPrefs::SetInt(abtest, group, true);
}

// Thresholds are cumulative and must rise, and the list must not be empty. A branch's share is its
// threshold minus the one before: with 0.6, 0.8 and 1, a random value of 0.65 skips the first and
// takes the second, which has a 20% share. A key that already counts as assigned is left alone, so
// repeated calls don't draw again.
void ABTestMgr::Draw(const char* key, std::initializer_list<Branch> branches, std::function<void(int)> set) {
  if (Assigned(key)) return;
  const double r = Kivra::Random::Current().Value();
  // The last branch is the fallback, should no threshold lie above the random value.
  const Branch* pick = branches.end() - 1;
  for (const Branch& b : branches)
    if (r < b.threshold) {
      pick = &b;
      break;
    }
  // Stored before the callback and the event, so code run by either already reads the new group.
  SetAbTestGroup(key, pick->group);
  if (set) set(pick->group);
  // A branch with a null event name is stored without being logged.
  if (pick->event) EventHelper::LogEvent(pick->event);
}

void ABTestRemoteMgr::Init() {
  Kivra::Log::Info("[ABTestRemoteMgr] init = " + std::to_string(ABTestMap::GetABTestMap().size()));
}

// ---- batches ---------------------------------------------------------------

void ABTestMgr::GroupNewUserABTest() {
  // Two pairs here depend on order. GroupTestSegmentation1 reads the TEST_Oldfriendly1 group drawn
  // by New_TEST_Oldfriendly2_Event, and New_TEST_SpaceRv_Event reads the TEST_Wood_826 group, so
  // each must stay below the draw it relies on.
  TEST_Push_V1_Event();
  New_TEST_CoinBack_Event();
  New_TEST_Oldfriendly2_Event();
  New_TEST_Data_AA_Event();
  GroupTestTileBg();
  GroupTEST_VaskABC_V2();
  GroupTEST_Death_Reduction_color();
  New_TEST_Update_Tips_More_Event();
  New_TEST_Syllabic_814_Event();
  New_TEST_Int_Bef_Revive_Event();
  New_TEST_HotRetrun_Event();
  TurnTable_New_Event();
  New_TEST_Level5_Inter_Event();
  New_TEST_First_Fail_V2_Event();
  GroupTEST_NoReturnRewards_New();
  GroupTEST_Wood_826();
  GroupTestSegmentation1();
  GroupTEST_FlyEffect_Event();
  GroupTEST_Loading_Event();
  GroupTEST_InGame_BgmChange_Event();
  GroupTest_PropsTips_Event();
  GroupTEST_Revive_Skip();
  New_TEST_SpaceRv_Event();
  GroupTEST_USPush_Times();
  New_TEST_Syllabic_905_Event();

  // From here on the groups are fixed, with no draw and no event. They are written on every run of
  // the batch and replace any stored value.
  SetAbTestGroup(TestReviewPop, 2);
  SetAbTestGroup(TestLevel1_50, 2);
  SetAbTestGroup(TestLevel51_100, 2);
  SetAbTestGroup(TEST_Level101_200, 2);
  SetAbTestGroup(TEST_Push, 2);
  SetAbTestGroup(TEST_Shadow, 3);
  SetAbTestGroup(TEST_Effects, 2);
  SetAbTestGroup(TEST_Tiles_715, 1);
  SetAbTestGroup(Test_BG_725, 5);
  SetAbTestGroup(TEST_Cake_Challenge_V2, 1);
  SetAbTestGroup(TEST_Cake_Challenge, 1);
  SetAbTestGroup(TEST_Free_Revive, 1);
  SetAbTestGroup(TEST_Inter_Advance_Country, 1);
  SetAbTestGroup(TEST_Vask_Inter_ABC_BRMX, 1);
  SetAbTestGroup(TestVaskDay5, 2);
  SetAbTestGroup(TEST_Popup14, 1);
  SetAbTestGroup(TEST_HomeStart_Inter, 1);
  const std::string c = Country();
  // BR falls into group 2 here, while the old-user version of this assignment puts it in group 1.
  SetAbTestGroup(TEST_Coreusers_Inter, c == "US" || c == "JP" || c == "KR" ? 1 : 2);
}

void ABTestMgr::GroupOldUserABTest() {
  OLD_TEST_Coreusers_Inter_Event_V2();
  Old_TEST_DailyReward_Event_ForOldUser();
  Old_TEST_HotRetrun_Event();
  Old_TEST_Int_Bef_Revive_Event();
  // The level-dependent draws test the level themselves and store nothing when it is too low, so a
  // later call from GroupWithPassLevel can still make the draw.
  TurnTable_Old_Event(LevelMgr::CurrentLevel());
  GroupTEST_FlyEffect_Event_old();
  GroupTEST_Loading_Event_old();
  GroupTEST_InGame_BgmChange_Event_old();
  GroupTEST_Revive_Skip_Old();
  Old_TEST_Syllabic_905_Event(LevelMgr::CurrentLevel());
  // The level limit stands here because the draw itself has none.
  if (LevelMgr::CurrentLevel() >= 100) Old_TEST_PassLevelBonus_Event();

  SetAbTestGroup(TEST_CoinBack, 3);
  SetAbTestGroup(TEST_Vask_Request_Reduce, 2);
  // A fixed group 1 for the US under the key that new users draw from, so no event is logged.
  // Elsewhere the key is left as it was.
  if (Country() == "US") SetAbTestGroup(TEST_Oldfriendly1, 1);
}

void ABTestMgr::GroupAllUserABTest() {
  GroupTestKeyRewardNo(LevelMgr::CurrentLevel());
  GroupTEST_Push_Clear();
  GroupTEST_Push_Art_V1();
  GroupTEST_Frame_V2();

  SetAbTestGroup(TEST_PassGift_Reward, 2);
  SetAbTestGroup(TEST_Vask_Banner, 1);
  SetAbTestGroup(TEST_Vask_Banner20s, 1);
  // Comes after the two push draws above, which read TEST_Push_V_NewKay. On any given run they
  // therefore see the value stored before this line.
  if (GetABTestGroup(TEST_Push_V1) != 1) SetAbTestGroup(TEST_Push_V_NewKay, 2);
  SetAbTestGroup(TEST_Reward_Price_Show_V1, 2);
  SetAbTestGroup(TEST_Vask_Widen, 1);
  SetAbTestGroup(TestClickFail, 1);
  SetAbTestGroup(TEST_Level401_500, 2);
  SetAbTestGroup(TEST_Level501_600, 2);
  SetAbTestGroup(TEST_WinReward, 5);
  SetAbTestGroup(TEST_FBG_814, 3);
  SetAbTestGroup(TEST_SoundEffect_814, 2);
  SetAbTestGroup(TEST_Background_814, 2);
  SetAbTestGroup(TEST_Scale_814, 2);
}

void ABTestMgr::GroupWithPassLevel(int level) {
  // Runs the draws whose level limits a player may reach during play. The level is handed to each
  // one, which applies its own limit, and a test already drawn stays as it is, so this can be
  // called for level after level.
  GroupTestChallengeOldUser(level);
  GroupTestKeyRewardNo(level);
  TurnTable_Old_Event(level);
  Old_TEST_Syllabic_905_Event(level);
}

// ---- new-user draws ----------------------------------------------------------

void ABTestMgr::TEST_Push_V1_Event() {
  // Draw checks only the key it writes. The test on TEST_Push_V1 adds that a player already placed
  // by that key gets no new draw.
  if (Assigned(TEST_Push_V1) || Assigned(TEST_Push_V_NewKay)) return;
  // 99% go to group 2 without an event; only the remaining 1% are logged.
  Draw(TEST_Push_V_NewKay, {{0.99, 2, nullptr}, {1, 1, "TEST_Push_Forever_Old"}});
}

void ABTestMgr::New_TEST_CoinBack_Event() {
  // This check is needed for the fixed branch below, which would otherwise overwrite a stored
  // group. For the US branch, Draw would do it anyway.
  if (Assigned(TEST_CoinBack_NEW)) return;
  if (Country() != "US") {
    SetAbTestGroup(TEST_CoinBack_NEW, 3);
    return;
  }
  Draw(TEST_CoinBack_NEW, {{0.25, 1, "TEST_CoinBack_Lv0"},
                           {0.5, 2, "TEST_CoinBack_Lv30"},
                           {0.75, 3, "TEST_CoinBack_Lv80"},
                           {1, 4, "TEST_CoinBack_Lv120"}});
}

void ABTestMgr::New_TEST_Oldfriendly2_Event() {
  // Both lists write the same key with the same group numbers, which skip 2 to 4. Only the first
  // two shares differ: group 1 gets 20% and group 5 gets 10% in the US, and the other way round
  // elsewhere. Group 5 also decides who enters TestSegmentation1.
  if (Country() == "US")
    Draw(TEST_Oldfriendly1, {{0.2, 1, "TEST_Oldfriendly2_Old_US"},
                             {0.3, 5, "TEST_Oldfriendly2_Difficult_US"},
                             {0.5, 6, "TEST_Oldfriendly2_More_US"},
                             {0.7, 7, "TEST_New20_Easy_US"},
                             {0.9, 8, "TEST_New20_Hard_US"},
                             {1, 9, "TEST_New20_QuickHard_US"}});
  else
    Draw(TEST_Oldfriendly1, {{0.1, 1, "TEST_Oldfriendly2_Old"},
                             {0.3, 5, "TEST_Oldfriendly2_Difficult"},
                             {0.5, 6, "TEST_Oldfriendly2_More"},
                             {0.7, 7, "TEST_New20_Easy"},
                             {0.9, 8, "TEST_New20_Hard"},
                             {1, 9, "TEST_New20_QuickHard"}});
}

void ABTestMgr::New_TEST_Data_AA_Event() {
  Draw(TEST_Data_AA, {{0.5, 1, "TEST_Data_AA_Old"}, {1, 2, "TEST_Data_AA_New"}});
}

void ABTestMgr::GroupTestTileBg() {
  // Outside the US nothing is stored, so a reader of this key gets the fallback 0 rather than
  // group 1.
  if (Country() != "US") return;
  Draw(TestTileBg, {{0.6, 1, "TEST_Tilebg_Old"},
                    {0.7, 2, "TEST_Tilebg_ICE1"},
                    {0.8, 3, "TEST_Tilebg_ICE2"},
                    {0.9, 4, "TEST_Tilebg_New1"},
                    {1, 5, "TEST_Tilebg_New2"}});
}

void ABTestMgr::GroupTEST_VaskABC_V2() {
  const std::string c = Country();
  // The groups as well as the shares depend on the country. The US splits 60/20/20 over groups 1,
  // 2 and 3, and JP and KR split 20/20/60 over the same three. Other countries use groups 2, 4 and
  // 5 with 20/60/20, so group 1 doesn't occur there.
  if (c == "US")
    Draw(TEST_VaskABC_V2,
         {{0.6, 1, "TEST_VaskABC_V2_US_30"}, {0.8, 2, "TEST_VaskABC_V2_US_10"}, {1, 3, "TEST_VaskABC_V2_US_50"}});
  else if (c == "JP" || c == "KR")
    Draw(TEST_VaskABC_V2,
         {{0.2, 1, "TEST_VaskABC_V3_JP_30"}, {0.4, 2, "TEST_VaskABC_V3_JP_10"}, {1, 3, "TEST_VaskABC_V3_JP_50"}});
  else
    Draw(TEST_VaskABC_V2, {{0.2, 2, "TEST_VaskABC_V3_Other_10"},
                           {0.8, 4, "TEST_VaskABC_V3_Other_15"},
                           {1, 5, "TEST_VaskABC_V3_Other_20"}});
}

void ABTestMgr::GroupTEST_Death_Reduction_color() {
  Draw(TEST_Death_Reduction_color, {{0.1, 1, "TEST_Death_Reduction_color_1"}, {1, 2, "TEST_Death_Reduction_color_2"}});
}

void ABTestMgr::New_TEST_Update_Tips_More_Event() {
  Draw(TEST_Update_Tips_More, {{0.5, 1, "TEST_Update_Tips_More_No"}, {1, 2, "TEST_Update_Tips_More_Yes"}});
}

void ABTestMgr::New_TEST_Syllabic_814_Event() {
  // The groups are 1 and 3, so code reading this key must not expect 2 from this draw.
  Draw(TEST_Syllabic_814_2, {{0.6, 1, "TEST_Syllabic_814_Old"}, {1, 3, "TEST_Syllabic_814_4"}});
}

void ABTestMgr::New_TEST_Int_Bef_Revive_Event() {
  Draw(TEST_Int_Bef_Revive_Two, {{0.5, 1, "TEST_Int_Bef_Revive_V2_Old"}, {1, 2, "TEST_Int_Bef_Revive_V2_New"}});
}

void ABTestMgr::New_TEST_HotRetrun_Event() {
  Draw(TEST_HotRetrun2, {{0.7, 1, "TEST_HotRetrun_V2_Old"},
                         {0.8, 2, "TEST_HotRetrun_150s"},
                         {0.9, 3, "TEST_HotRetrun_60s"},
                         {1, 4, "TEST_HotRetrun_15s"}});
}

void ABTestMgr::TurnTable_New_Event() {
  // Group numbers are 1, 2, 4 and 6 with shares of 40, 20, 20 and 20%. TurnTable_Old_Event writes
  // the same key with 30, 30, 20 and 20%.
  Draw(TEST_Turntable, {{0.4, 1, "TEST_WinUi_814_Old"},
                        {0.6, 2, "TEST_WinUi_814_New"},
                        {0.8, 4, "Test_Slots_Interval_New40"},
                        {1, 6, "Test_Slots_Nointerval_New40"}});
}

void ABTestMgr::New_TEST_Level5_Inter_Event() {
  Draw(TEST_Level5_Inter, {{0.5, 1, "TEST_Level5_Inter_V2_Old"}, {1, 2, "TEST_Level5_Inter_V2_New"}});
}

void ABTestMgr::New_TEST_First_Fail_V2_Event() {
  // The assigned test must come before the country branch, because the fixed group 1 for other
  // countries is written without any check of its own.
  if (!IsNew() || Assigned(TEST_First_Fail_V2)) return;
  if (Country() != "US") {
    SetAbTestGroup(TEST_First_Fail_V2, 1);
    return;
  }
  Draw(TEST_First_Fail_V2, {{0.5, 1, "TEST_First_Fail_US_Ads"}, {1, 2, "TEST_First_Fail_US_NoAds"}});
}

void ABTestMgr::GroupTEST_NoReturnRewards_New() {
  if (!IsNew()) return;
  Draw(TEST_BackReward, {{0.6, 1, "Test_NoReturnRewards_New"},
                         {0.8, 2, "Test_ReturnRewardsPushAll_New"},
                         {1, 3, "Test_ReturnRewardsPushTwice_New"}});
}

void ABTestMgr::GroupTEST_Wood_826() {
  // The branches are ordered by threshold, not by group: group 7 comes second and takes the values
  // from 0.15 up to 0.3. A random value of 0.5 lands in group 2, the largest share at 30%.
  Draw(TEST_Wood_826,
       {{0.15, 1, "TEST_Wood_826_Old"},
        {0.3, 7, "TEST_Wood_826_New_New"},
        {0.6, 2, "TEST_Wood_826_New1"},
        {0.7, 3, "TEST_Wood_826_New2"},
        {0.8, 4, "TEST_Wood_826_3D"},
        {0.9, 5, "TEST_Wood_826_New3"},
        {1, 6, "TEST_Wood_826_3D_New3"}},
       [](int group) {
         // Runs only when the draw is made, so the skin is set once for group 2 and later runs of
         // the batch don't set it again.
         if (group == 2) SaveData::SetUserSkin(int32_t(SkinType::SkinFlowers));
       });
}

void ABTestMgr::GroupTestSegmentation1() {
  // Only players in group 5 of TEST_Oldfriendly1 take part; for the others the key stays unset.
  // Outside the US that is 20% of those drawn, and 30% of them, or 6% overall, end up in group 2
  // here.
  if (GetABTestGroup(TEST_Oldfriendly1) != 5) return;
  Draw(TestSegmentation1, {{0.7, 1, "TEST_NoDDA"}, {1, 2, "TEST_DDA"}});
}

void ABTestMgr::GroupTEST_FlyEffect_Event() {
  // New and old users share the TEST_FlyEffect key and the group numbers, and are told apart by
  // the event names. The loading, music and revive-skip tests are paired in the same way.
  if (!IsNew()) return;
  Draw(TEST_FlyEffect, {{0.55, 1, "TEST_Flight_826_Old_V2"},
                        {0.7, 2, "TEST_Flight_826_New1_V2"},
                        {0.85, 3, "TEST_Flight_826_New2_V2"},
                        {1, 4, "TEST_Flight_826_New3_V2"}});
}

void ABTestMgr::GroupTEST_Loading_Event() {
  if (!IsNew()) return;
  Draw(TEST_Loading, {{0.7, 1, "TEST_NoLoading_New"}, {1, 2, "TEST_Loading_New"}});
}

void ABTestMgr::GroupTEST_InGame_BgmChange_Event() {
  if (!IsNew()) return;
  Draw(TEST_BGM, {{0.5, 1, "TEST_InGame_BgmChange_No_New"}, {1, 2, "TEST_InGame_BgmChange_V1_New"}});
}

void ABTestMgr::GroupTest_PropsTips_Event() {
  if (!IsNew()) return;
  Draw(TEST_PropsTips, {{0.4, 1, "Test_PropsTips_local_New"},
                        {0.55, 2, "Test_PropsTips_muchtimetest_New"},
                        {0.7, 3, "Test_PropsTips_muchtime_New"},
                        {0.85, 4, "Test_PropsTips_lesstime_New"},
                        {1, 5, "Test_PropsTips_lesstimetest_New"}});
}

void ABTestMgr::GroupTEST_Revive_Skip() {
  if (!IsNew()) return;
  Draw(TEST_Revive_Skip,
       {{0.6, 1, "TEST_Revive_Skip_Old"}, {0.8, 2, "TEST_Revive_Skip_Instant"}, {1, 3, "TEST_Revive_Skip_Twice"}});
}

void ABTestMgr::New_TEST_SpaceRv_Event() {
  if (!IsNew()) return;
  const int wood = GetABTestGroup(TEST_Wood_826);
  // Groups 3 and 7 of the wood test are kept out of this one. A player with no wood group reads as
  // 0 and goes on to the draw.
  if (wood == 3 || wood == 7) return;
  // The shares are 65, 10, 10, 5 and 10%; the fourth branch is the narrow one, from 0.85 up to
  // 0.9.
  Draw(TEST_SpaceRv, {{0.65, 1, "TEST_Space7Rv_Old"},
                      {0.75, 2, "TEST_Space7Rv_Time"},
                      {0.85, 3, "TEST_Space8Rv_Open"},
                      {0.9, 4, "TEST_Space7Rv_Level"},
                      {1, 5, "TEST_Space8Rv_Level"}});
}

void ABTestMgr::GroupTEST_USPush_Times() {
  if (Assigned(TEST_USPush_Times)) return;
  if (Country() != "US") {
    SetAbTestGroup(TEST_USPush_Times, 1);
    return;
  }
  Draw(TEST_USPush_Times,
       {{0.6, 1, "TEST_USPush_Times_Old"}, {0.8, 2, "TEST_USPush_Times_Add"}, {1, 3, "TEST_USPush_Times_Change"}});
}

void ABTestMgr::New_TEST_Syllabic_905_Event() {
  if (!IsNew()) return;
  Draw(TEST_Syllabic_905, {{0.3, 1, "TEST_Syllabic_905_Old"},
                           {0.6, 2, "TEST_Syllabic_905_Old_1"},
                           {0.75, 3, "TEST_Syllabic_905_New1"},
                           {0.9, 4, "TEST_Syllabic_905_New1_1"},
                           {1, 5, "TEST_Syllabic_905_New2"}});
}

// ---- old-user draws ----------------------------------------------------------

void ABTestMgr::OLD_TEST_Coreusers_Inter_Event_V2() {
  // Keeps a group already stored, for example by the new-user batch. The assignment below would
  // overwrite it.
  if (Assigned(TEST_Coreusers_Inter)) return;
  const std::string c = Country();
  SetAbTestGroup(TEST_Coreusers_Inter, c == "US" || c == "JP" || c == "KR" || c == "BR" ? 1 : 2);
}

void ABTestMgr::Old_TEST_DailyReward_Event_ForOldUser() {
  // The assigned test is repeated here although Draw has one, because the flag set after the draw
  // must be raised only when a group is first given.
  if (!IsOld() || LevelMgr::CurrentLevel() < 100 || Assigned(TEST_DailyReward)) return;
  Draw(TEST_DailyReward, {{0.5, 2, "Test_DailyReward_Logicsamenet_Old"}, {1, 3, "Test_DailyReward_Logicsplitnet_Old"}});
  DailyawardMgr::FristOpenDailyAwardPanel = true;
}

void ABTestMgr::Old_TEST_HotRetrun_Event() {
  Draw(TEST_HotRetrun2, {{0.7, 1, "TEST_HotRetrun_V2_Ou_Old"},
                         {0.8, 2, "TEST_HotRetrun_Ou_150s"},
                         {0.9, 3, "TEST_HotRetrun_Ou_60s"},
                         {1, 4, "TEST_HotRetrun_Ou_15s"}});
}

void ABTestMgr::Old_TEST_Int_Bef_Revive_Event() {
  // Players in a group above 2 of the earlier TEST_Int_Bef_Revive key are left out. No group reads
  // as 0 and passes.
  if (GetABTestGroup(TEST_Int_Bef_Revive) > 2) return;
  Draw(TEST_Int_Bef_Revive_Two, {{0.5, 1, "TEST_Int_Bef_Revive_Ou_V2_Old"}, {1, 2, "TEST_Int_Bef_Revive_Ou_V2_New"}});
}

void ABTestMgr::TurnTable_Old_Event(int level) {
  // Anyone who isn't new qualifies from level 40 on, which is wider than asking for IsOld().
  if (IsNew() || level < 40) return;
  Draw(TEST_Turntable, {{0.3, 1, "TEST_WinUi_814_Ou_Old"},
                        {0.6, 2, "TEST_WinUi_814_Ou_New"},
                        {0.8, 4, "Test_Slots_Interval_Ou_New40"},
                        {1, 6, "Test_Slots_Nointerval_Ou_New40"}});
}

void ABTestMgr::GroupTEST_FlyEffect_Event_old() {
  if (!IsOld()) return;
  Draw(TEST_FlyEffect, {{0.55, 1, "TEST_Flight_826_Ou_Old_V2"},
                        {0.7, 2, "TEST_Flight_826_Ou_New1_V2"},
                        {0.85, 3, "TEST_Flight_826_Ou_New2_V2"},
                        {1, 4, "TEST_Flight_826_Ou_New3_V2"}});
}

void ABTestMgr::GroupTEST_Loading_Event_old() {
  if (!IsOld()) return;
  Draw(TEST_Loading, {{0.7, 1, "TEST_NoLoading_Old"}, {1, 2, "TEST_Loading_Old"}});
}

void ABTestMgr::GroupTEST_InGame_BgmChange_Event_old() {
  if (!IsOld()) return;
  Draw(TEST_BGM, {{0.5, 1, "TEST_InGame_BgmChange_No_Old"}, {1, 2, "TEST_InGame_BgmChange_V1_Old"}});
}

void ABTestMgr::GroupTEST_Revive_Skip_Old() {
  if (!IsOld()) return;
  Draw(TEST_Revive_Skip, {{0.6, 1, "TEST_Revive_Skip_Ou_Old"},
                          {0.8, 2, "TEST_Revive_Skip_Ou_Instant"},
                          {1, 3, "TEST_Revive_Skip_Ou_Twice"}});
}

void ABTestMgr::Old_TEST_Syllabic_905_Event(int level) {
  // The level comes from the caller: the current level in the old-user batch, the given one in
  // GroupWithPassLevel. Level 50 already qualifies.
  if (!IsOld() || level < 50) return;
  Draw(TEST_Syllabic_905, {{0.3, 1, "TEST_Syllabic_905_Ou_Old"},
                           {0.6, 2, "TEST_Syllabic_905_Ou_Old_1"},
                           {0.75, 3, "TEST_Syllabic_905_Ou_New1"},
                           {0.9, 4, "TEST_Syllabic_905_Ou_New1_1"},
                           {1, 5, "TEST_Syllabic_905_Ou_New2"}});
}

void ABTestMgr::Old_TEST_PassLevelBonus_Event() {
  // Group 1 takes 40% and each of the other six takes 10%.
  Draw(TEST_PassLevelBonus, {{0.4, 1, "TEST_PassLevelBonus_No_Old"},
                             {0.5, 2, "TEST_PassLevelBonusP_Ad_Old"},
                             {0.6, 3, "TEST_PassLevelBonusP_NoAd_Old"},
                             {0.7, 4, "TEST_PassLevelBonusN_Ad_Old"},
                             {0.8, 5, "TEST_PassLevelBonusN_NoAd_Old"},
                             {0.9, 6, "TEST_PassLevelBonusA_Ad_Old"},
                             {1, 7, "TEST_PassLevelBonusA_NoAd_Old"}});
}

// ---- every install -----------------------------------------------------------

void ABTestMgr::GroupTestKeyRewardNo(int level) {
  // New users are drawn from level 25 and all others from level 100, into the same groups 4 and 5
  // under different event names. Below the limit nothing is stored, so a later call can still
  // draw: a new user gets nothing at 24 and a group at 25.
  if (IsNew()) {
    if (level < 25) return;
    Draw(TestKeyRewardNo, {{0.5, 4, "TEST_KeyReward_NoTime_New_20"}, {1, 5, "TEST_KeyReward_NoTime_New_50"}});
  } else {
    if (level < 100) return;
    Draw(TestKeyRewardNo, {{0.5, 4, "TEST_KeyReward_NoTime_Old_20"}, {1, 5, "TEST_KeyReward_NoTime_Old_50"}});
  }
}

void ABTestMgr::GroupTEST_Push_Clear() {
  // Only group 2 of TEST_Push_V_NewKay takes part. Both user kinds split 80/20; the branches
  // differ in event names alone.
  if (GetABTestGroup(TEST_Push_V_NewKay) != 2) return;
  if (IsNew())
    Draw(TEST_Push_Clear, {{0.8, 1, "TEST_Push_Clear_Other"}, {1, 2, "TEST_Push_Not_Clear_Other"}});
  else
    Draw(TEST_Push_Clear, {{0.8, 1, "TEST_Push_Clear_Ou_Other"}, {1, 2, "TEST_Push_Not_Clear_Ou_Other"}});
}

void ABTestMgr::GroupTEST_Push_Art_V1() {
  // A TEST_Popup14 group of 2 or more shuts the player out. The new-user batch stores 1 there, and
  // an unset key reads as 0, so both of those pass.
  if (GetABTestGroup(TEST_Push_V_NewKay) != 2 || GetABTestGroup(TEST_Popup14) > 1) return;
  // Here the shares differ as well as the names: group 1 gets 40% of new users but 70% of the
  // rest, and the other three groups split what remains evenly.
  if (IsNew())
    Draw(TEST_Push_Art_V1, {{0.4, 1, "TEST_Push_Art_V1_Old"},
                            {0.6, 2, "TEST_Push_Art_V1_Flower"},
                            {0.8, 3, "TEST_Push_Art_V1_Paper"},
                            {1, 4, "TEST_Push_Art_V1_Sea"}});
  else
    Draw(TEST_Push_Art_V1, {{0.7, 1, "TEST_Push_Art_V1_Ou_Old"},
                            {0.8, 2, "TEST_Push_Art_V1_Ou_Flower"},
                            {0.9, 3, "TEST_Push_Art_V1_Ou_Paper"},
                            {1, 4, "TEST_Push_Art_V1_Ou_Sea"}});
}

void ABTestMgr::GroupTEST_Frame_V2() {
  // Group 2 of the earlier TEST_Frame key is excluded. The assigned test is written out because
  // the draw below doesn't go through Draw.
  if (GetABTestGroup(TEST_Frame) == 2 || Assigned(TEST_Frame_V2)) return;
  // Drawn by hand because the event carries the device's maximum frame rate as a parameter, which
  // Draw has no way to pass. A random value of exactly 0.5 gives group 2, the same as Draw's
  // strict comparison would.
  const double r = Kivra::Random::Current().Value();
  const int group = r < 0.5 ? 1 : 2;
  SetAbTestGroup(TEST_Frame_V2, group);
  const char* event = group == 1 ? (IsNew() ? "TEST_Frame_V2_Old" : "TEST_Frame_Ou_V2_Old")
                                 : (IsNew() ? "TEST_Frame_V2_New" : "TEST_Frame_Ou_V2_New");
  EventHelper::LogEvent(event, "max_frame", Kivra::Value(int(Tarvo::Tools::DeviceUtilities::GetDeviceMaxFrameRate())));
}

void ABTestMgr::GroupTestChallengeOldUser(int level) {
  // Level 100 itself is still excluded, so 101 is the first level that draws. The user state isn't
  // tested here.
  if (level <= 100) return;
  Draw(TEST_Challenge,
       {{0.6, 1, "TEST_Challenge_Ou_Old"}, {0.8, 2, "TEST_Challenge_Easy_Old"}, {1, 3, "TEST_Challenge_Hard_Old"}});
}

void ABTestMgr::New_TEST_PassLevelBonus_Event() {
  // Uses the same key, groups and shares as Old_TEST_PassLevelBonus_Event, so whichever of the two
  // runs first decides the group and the event name.
  Draw(TEST_PassLevelBonus, {{0.4, 1, "TEST_PassLevelBonus_No_New"},
                             {0.5, 2, "TEST_PassLevelBonusP_Ad_New"},
                             {0.6, 3, "TEST_PassLevelBonusP_NoAd_New"},
                             {0.7, 4, "TEST_PassLevelBonusN_Ad_New"},
                             {0.8, 5, "TEST_PassLevelBonusN_NoAd_New"},
                             {0.9, 6, "TEST_PassLevelBonusA_Ad_New"},
                             {1, 7, "TEST_PassLevelBonusA_NoAd_New"}});
}

void ABTestMgr::New_TEST_DailyReward_Event() {
  // Tested before Draw so that the flag below is raised only along with a first draw, as in the
  // old-user version, but with no limit on state or level.
  if (Assigned(TEST_DailyReward)) return;
  Draw(TEST_DailyReward, {{0.5, 2, "Test_DailyReward_Logicsamenet_New"}, {1, 3, "Test_DailyReward_Logicsplitnet_New"}});
  DailyawardMgr::FristOpenDailyAwardPanel = true;
}

void ABTestMgr::All_TEST_Level101_200_Event() {
  // Writes TEST_New_Level101_200, a separate key from TEST_Level101_200, to which the new-user
  // batch gives a fixed group.
  Draw(TEST_New_Level101_200, {{0.6, 1, "TEST_Level101_200_Keep"}, {1, 2, "TEST_Level101_200_Diff"}});
}

void ABTestMgr::All_TEST_Level201_300_Event(int level) {
  // Both ends are included, so level 300 passes this test and the one for the next range. The two
  // write different keys and don't disturb each other.
  if (level < 200 || level > 300) return;
  Draw(TEST_Level201_300_Key,
       {{0.3, 1, "TEST_Level201_300"}, {0.65, 2, "TEST_Level201_300_Diff"}, {1, 3, "TEST_Level201_300_Big"}});
}

void ABTestMgr::All_TEST_Level301_400_Event(int level) {
  if (level < 300 || level > 400) return;
  Draw(TEST_Level301_400_Key,
       {{0.3, 1, "TEST_Level301_400"}, {0.65, 2, "TEST_Level301_400_Diff"}, {1, 3, "TEST_Level301_400_Big"}});
}

void ABTestMgr::All_TEST_Level401_500_Event(int level) {
  if (level < 400 || level > 500) return;
  Draw(TEST_Level401_500_KEY,
       {{0.3, 1, "TEST_Level401_500"}, {0.65, 2, "TEST_Level401_500_Diff"}, {1, 3, "TEST_Level401_500_Big"}});
}

// ---- draws no trigger runs ---------------------------------------------------

void ABTestMgr::GroupReviewPop() {
  // The new-user batch stores a fixed group 2 under this same key.
  Draw(TestReviewPop, {{0.5, 1, "TEST_ReviewPop_Old"}, {1, 2, "TEST_ReviewPop_New"}});
}

void ABTestMgr::GroupTestChallengeNewUser(int level) {
  // Draws from level 51 on. The key is shared with GroupTestChallengeOldUser, so a player placed
  // here keeps that group after passing level 100.
  if (!IsNew() || level <= 50) return;
  Draw(TEST_Challenge,
       {{0.4, 1, "TEST_Challenge_Old2"}, {0.7, 2, "TEST_Challenge_Easy_New2"}, {1, 3, "TEST_Challenge_Hard_New2"}});
}

void ABTestMgr::New_TEST_Combo_814_Event() {
  Draw(TEST_Combo_814, {{0.6, 1, "TEST_Combo_814_Old"},
                        {0.7, 2, "TEST_Combo_814_Man_3"},
                        {0.8, 3, "TEST_Combo_814_Man_4"},
                        {0.9, 4, "TEST_Combo_814_Woman_3"},
                        {1, 5, "TEST_Combo_814_Woman_4"}});
}

void ABTestMgr::Old_TEST_Combo_814_Event() {
  // Reads the current level itself rather than taking it as an argument, and lets in anyone who
  // isn't new from level 50 on.
  if (IsNew() || LevelMgr::CurrentLevel() < 50) return;
  Draw(TEST_Combo_814, {{0.6, 1, "TEST_Combo_814_Ou_Old"},
                        {0.7, 2, "TEST_Combo_814_Ou_Man_3"},
                        {0.8, 3, "TEST_Combo_814_Ou_Man_4"},
                        {0.9, 4, "TEST_Combo_814_Ou_Woman_3"},
                        {1, 5, "TEST_Combo_814_Ou_Woman_4"}});
}

void ABTestMgr::GroupTEST_NoAds_Pop() {
  Draw(TEST_NoAds_Pop, {{0.8, 1, "TEST_NoAds_Pop_Old"}, {1, 2, "TEST_NoAds_Pop_New"}});
}

void ABTestMgr::Init_Test_VictoryBasket_New(int level) {
  // New users qualify from level 45 and old users, in the next method, from level 100. Both draw
  // 40/30/30 into the same key.
  if (!IsNew() || level < 45) return;
  Draw(TEST_VictoryBasket, {{0.4, 1, "TEST_VictoryBasket_New"},
                            {0.7, 2, "TEST_VictoryBasket_Time_New"},
                            {1, 3, "TEST_VictoryBasket_NoTime_New"}});
}

void ABTestMgr::Init_Test_VictoryBasket_Old(int level) {
  if (!IsOld() || level < 100) return;
  Draw(TEST_VictoryBasket, {{0.4, 1, "TEST_VictoryBasket_Old"},
                            {0.7, 2, "TEST_VictoryBasket_Time_Old"},
                            {1, 3, "TEST_VictoryBasket_NoTime_Old"}});
}

void ABTestMgr::GroupTEST_Slot_SdChange_Event() {
  if (!IsNew()) return;
  Draw(TEST_Slot_SdChange, {{0.5, 1, "TEST_Slot_SdChange_No_New"}, {1, 2, "TEST_Slot_SdChange_V1_New"}});
}

void ABTestMgr::GroupTEST_Slot_SdChange_Event_old() {
  if (!IsOld()) return;
  Draw(TEST_Slot_SdChange, {{0.5, 1, "TEST_Slot_SdChange_No_Old"}, {1, 2, "TEST_Slot_SdChange_V1_Old"}});
}

void ABTestMgr::GroupTEST_Vask_Reward() {
  // Everyone gets a draw with shares of 70, 10, 10 and 10%; the user state selects only the event
  // names.
  if (IsNew())
    Draw(TEST_Vask_Reward, {{0.7, 1, "TEST_Rv_Req_Dec_V1_Old"},
                            {0.8, 2, "TEST_Rv_Cheak_Req_Dec_V1"},
                            {0.9, 3, "TEST_Rv_Callback_Req_Dec_V1"},
                            {1, 4, "TEST_Rv_Double_Req_Dec_V1"}});
  else
    Draw(TEST_Vask_Reward, {{0.7, 1, "TEST_Rv_Req_Dec_V1_Ou_Old"},
                            {0.8, 2, "TEST_Rv_Cheak_Req_Dec_Ou_V1"},
                            {0.9, 3, "TEST_Rv_Callback_Req_Dec_Ou_V1"},
                            {1, 4, "TEST_Rv_Double_Req_Dec_Ou_V1"}});
}

}  // namespace MainGame
