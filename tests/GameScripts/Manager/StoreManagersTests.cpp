// The store's in-app update offer and its limits, when the rate-us dialog
// takes over, and the once-only conversion events of new players.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/IncreaseHelper.h"
#include "GameScripts/Manager/GameUpdateManager.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/RateUsMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RateUsPanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "Host/Desktop/AppStore/DesktopAppUpdate.h"
#include "Host/Desktop/Services/DeviceServices.h"
#include "Host/Preferences.h"
#include "SdkAdapter/Ads/StrategyAdsMgr.h"
#include "SdkAdapter/AdsFixture.h"

using namespace MainGame;
using Host::Desktop::DesktopAppUpdate;
using Host::Desktop::DesktopReachability;
using Kivra::Testing::TestApp;

namespace {

// Offers are counted across versions, while refusals are counted under a key that ends in the
// version code, so a newer version starts with none.
int Offers() { return Host::Preferences().GetInt(GameUpdateManager::Update_Pop_Show, 0); }
int Refusals(int code) {
  return Host::Preferences().GetInt(std::string(GameUpdateManager::AvailableVersionCode) + std::to_string(code), 0);
}

// A start with an update offered, which the player refuses.
void Check(TestApp& app, Host::Reachability net, int offeredCode) {
  app.Step(2);  // the key-value store starts
  // The network and the store's answers are scripted before OpenUpDate, which acts on them.
  DesktopReachability::Running().Script(net);
  DesktopAppUpdate& store = DesktopAppUpdate::Running();
  store.script.availability = Host::UpdateAvailability::UpdateAvailable;
  store.script.versionCode = offeredCode;
  store.script.player = DesktopAppUpdate::Player::Refuses;
  GameUpdateManager::S().OpenUpDate();
  // The store answers over the following frames; the counters are settled only after this run.
  app.Run(3);
}

}  // namespace

TEST(GameUpdate, ARefusalHoldsTheOfferBackTwoDaysAndASecondOneForGood) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  const int next = DesktopAppUpdate::InstalledVersionCode() + 1;
  Check(app, Host::Reachability::Mobile, next);
  // The attempt on mobile data leaves checked() false, so it does not use up the one check of the
  // run and the Wi-Fi call below can still offer.
  EXPECT_FALSE(GameUpdateManager::S().checked()) << "Wi-Fi only";
  EXPECT_EQ(Offers(), 0);

  Check(app, Host::Reachability::WiFi, next);
  EXPECT_EQ(Offers(), 1);
  EXPECT_EQ(Refusals(next), 1);
  GameUpdateManager::S().OpenUpDate();
  app.Run(3);
  EXPECT_EQ(Offers(), 1) << "once a run";

  // The rows build on each other, and the hours add up. The first comes 24 hours after the refusal
  // and is held back; 25 more make 49, past the two days, and bring the second offer and refusal.
  // Another 49 hours change nothing for that version, but the next code is offered at once.
  struct Start {
    const char* name;
    double hoursLater;
    int code;
    int offers;
  } starts[] = {
      {"a day later: held back", 24, next, 1},
      {"past two days: offered again, and refused again", 25, next, 2},
      {"two more days: that version never again", 49, next, 2},
      {"a newer version is offered", 0, next + 1, 3},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.name);
    app.AdvanceWallClock(s.hoursLater * 3600);
    // The check happens once a run, so each row needs a new run, begun after the clock has moved.
    app.Restart();
    Check(app, Host::Reachability::WiFi, s.code);
    EXPECT_EQ(Offers(), s.offers);
  }
  // The last row was refused under its own code, so this version stays at two.
  EXPECT_EQ(Refusals(next), 2);
}

// The more-tips group offers a version three ahead once a day, on four days
// at most, whatever the refusals: the back-off and refusal count are not asked.
TEST(GameUpdate, TheMoreTipsGroupOffersAFarVersionOnceADayOnFourDays) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  const int far = DesktopAppUpdate::InstalledVersionCode() + 3;
  app.Step(2);  // the key-value store starts
  // Set once for the whole test. Under the ordinary rule the offer 24 hours after a refusal is
  // held back, so the offers on the following days also show that the group outlives the restarts.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Update_Tips_More, 2);
  Check(app, Host::Reachability::WiFi, far);
  EXPECT_EQ(Offers(), 1);
  // A minute later is a new run on the same day, which separates the daily limit from the limit of
  // one check a run.
  app.AdvanceWallClock(60);
  app.Restart();
  Check(app, Host::Reachability::WiFi, far);
  EXPECT_EQ(Offers(), 1) << "once a day";
  for (int day = 2; day <= 5; ++day) {
    SCOPED_TRACE(day);
    app.AdvanceWallClock(24 * 3600);
    app.Restart();
    Check(app, Host::Reachability::WiFi, far);
    // Days 2 to 5 give 2, 3, 4 and 4: the fifth day no longer adds an offer.
    EXPECT_EQ(Offers(), std::min(day, 4));
  }
  // Two refusals end the offers in the ordinary group; here the count reaches four and the offers
  // still went on.
  EXPECT_GE(Refusals(far), 4) << "refused every time";
}

TEST(RateUs, TheDialogTakesOverAtLevelsNineAndThreeHundredUntilFiveStars) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  app.Step(2);
  struct Case {
    const char* name;
    int group;
    int level;
    bool rated;
    bool shows;
  } cases[] = {
      {"group 1", 1, 9, false, false},
      {"group 2, level 9", 2, 9, false, true},
      {"level 10", 2, 10, false, false},
      {"level 300", 2, 300, false, true},
      {"rated five stars before", 2, 300, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestReviewPop, c.group);
    SaveData::SetGameLevel(c.level);
    // The manager holds its own current level, so it has to take up the stored one before the
    // check.
    LevelMgr::S()->Init();
    // Written in every row, false included, so no row depends on the flag left by the one before.
    CPlayerPrefs::SetBool(RateUsMgr::KEY_USER_RATE_US, c.rated, true);
    EXPECT_EQ(RateUsMgr::CheckAndShowRateUs(), c.shows);
  }
  // Two rows asked for the dialog, and the panel is opened in later frames, so the test waits for
  // its submit button.
  EXPECT_TRUE(app.WaitForNode("UIRoot/PanelRoot/RateUsPanel/+Content/+Submit", 60)) << "queued, one at a time";
}

TEST(IncreaseEvents, EachConversionIsSentOnceByDayCountAndLevel) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  struct Case {
    const char* name;
    bool newPlayer;
    int installDaysAgo;
    int storedLevel;
    int rewarded, inters;
    // Rewarded and interstitial views are added up for the 40-level events: 12 and 8 make 20,
    // which reaches 15 and 20 but not 25. The same numbers on day 8 send nothing. A stored level
    // of 41 means 40 levels passed.
    std::vector<const char*> sent;
  } cases[] = {
      {"an install from before the flag", false, 1, 41, 30, 30, {}},
      {"day 2, five rewarded", true, 2, 10, 5, 0, {"user_send_d3_reward_5"}},
      {"day 5, ten rewarded", true, 5, 10, 10, 0, {"user_send_d7_reward_10"}},
      {"day 7, 40 passed, 12 and 8",
       true,
       7,
       41,
       12,
       8,
       {"user_send_d7_reward_10", "user_send_d7_40_ad_15", "user_send_d7_40_ad_20"}},
      {"day 8: too late", true, 8, 41, 12, 8, {}},
  };
  // The keys of the stored flags. The last two appear in no row, so setting either of them fails
  // the comparison.
  const char* kFlags[] = {"user_send_d3_reward_5", "user_send_d7_reward_10", "user_send_d7_40_ad_15",
                          "user_send_d7_40_ad_20", "user_send_d7_40_ad_25",  "user_send_d0_top_15_d7_40"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a game and an app of its own, since a flag left from an earlier row would
    // count as sent.
    AdsTest::Game game;
    TestApp app({.start = game.Start()});
    app.Step(2);
    CPlayerPrefs::SetBool(Constants::KEY_USER_NEW_INCREASE_EVENT, c.newPlayer, true);
    const Kivra::DateTime installed = Kivra::DateTime::Now() - Kivra::TimeSpan::FromDays(c.installDaysAgo);
    CPlayerPrefs::SetString(Constants::KEY_APP_INSTALL_DATE, installed.ToString("yyyyMMddHHmmss"), true);
    SaveData::SetGameLevel(c.storedLevel);
    // The view counts are stored before StrategyAdsMgr::Init, so the manager starts with them in
    // place.
    Host::Preferences().SetInt(SdkAdapter::StrategyAdsMgr::KEY_REWARD_COUNT, c.rewarded);
    Host::Preferences().SetInt(SdkAdapter::StrategyAdsMgr::KEY_INTER_COUNT, c.inters);
    SdkAdapter::StrategyAdsMgr::S().Init("Config/ad_configs_2", false, c.storedLevel, {});
    app.Step(3);
    IncreaseHelper::LogPassLevelAndAdEvent();
    // The same data a second time must leave the same set of flags.
    IncreaseHelper::LogPassLevelAndAdEvent();
    std::vector<const char*> sent;
    for (const char* flag : kFlags)
      if (CPlayerPrefs::GetBool(flag, false, true)) sent.push_back(flag);
    // Converted to strings because vectors of const char* would compare addresses. The flags are
    // gathered in the order of kFlags, so each row has to list its events in that order.
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.end()),
              std::vector<std::string>(c.sent.begin(), c.sent.end()));
  }
}
