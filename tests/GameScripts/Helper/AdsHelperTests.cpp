// The game's advertisement rules over the real stack and the desktop's
// scripted advertisements: the interstitial cap, the stand-in for a missing
// rewarded advertisement, what each request answers, and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AdJustEvent.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Net/RemoteConfigMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/LocationUtilities.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "Host/Desktop/Journal.h"
#include "Host/Desktop/Services/DesktopRemoteConfig.h"
#include "SdkAdapter/Ads/StrategyAdsMgr.h"
#include "SdkAdapter/AdsFixture.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "SdkAdapter/Firebase/FirebaseMgr.h"

using namespace MainGame;
using Host::AdError;
using Kivra::Testing::TestApp;

namespace {

// The level goes into the save before LevelMgr is initialised, so an Init that reads the save
// finds the new value. The tests call this after two frames have run, because the save needs the
// key-value store.
void AtLevel(int level) {
  SaveData::SetGameLevel(level);
  LevelMgr::S()->Init();
}

// Started as the game starts it, with every unit loaded or failed.
void StartAds(TestApp& app) {
  AdsHelper::S().Init();
  // Twelve seconds cover the loads, the scripted failures among them, so a test can assert right
  // after this what is ready and what is not.
  app.Run(12);
}

// Closes the card once its close button shows.
void CloseCard(TestApp& app) {
  // A failed ASSERT leaves only this helper; the calling test goes on and reports whatever fails
  // next.
  ASSERT_TRUE(app.WaitForNode("TestAdCard/+Close", 6));
  EXPECT_TRUE(app.Tap("TestAdCard/+Close"));
  // The frames after the tap let the close reach the game, since callers compare the recorded
  // answers straight after this helper.
  app.Step(3);
}

using Answers = std::vector<std::pair<bool, std::string>>;
// The callback appends to the caller's vector by reference, so that vector has to outlive the
// request. Appending, rather than keeping the last answer, lets a second answer to the same
// request show up as an extra entry.
AdsHelper::Answer Record(Kivra::Object* owner, Answers& into) {
  return AdsHelper::Answer::Bind(owner,
                                 [&into](bool granted, std::string format) { into.emplace_back(granted, format); });
}

// Scripts a no-fill for each of the four rewarded units, p0, p1, p2 and n5. It is handed to the
// game's start, so the failures are in place before StartAds begins loading. The interstitial
// units are left alone and can still stand in.
void FailRewarded() {
  for (const char* u : {"p0", "p1", "p2", "n5"})
    AdsTest::Ads().script.Unit(std::string("tercet-reward-v2-") + u).loadError =
        AdError{Host::AdErrorCode::kNoFill, "no fill"};
}

}  // namespace

// Each row gets its own game and app, so no group, level or gap carries over to the next. The gate
// is strict: with no group set it is 9, so level 10 passes and level 9 does not; with the advanced
// country group it is 4, so level 5 passes.
TEST(AdsHelper, TheCapWantsALevelAboveTheGateAndAGapByGroup) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  struct Case {
    const char* name;
    int level;
    std::vector<std::pair<const char*, int>> groups;
    bool allowed;
    // Milliseconds, compared only in rows where the cap allows a show; the value in the level 9
    // row is not looked at.
    float gap;
  } cases[] = {
      {"level 10 passes the gate", 10, {}, true, 120000},
      {"level 9 does not", 9, {}, false, 120000},
      {"an advanced country lowers the gate to 4", 5, {{ABTestMgr::TEST_Inter_Advance_Country, 2}}, true, 90000},
      {"and overrides the core users' gap",
       150,
       {{ABTestMgr::TEST_Inter_Advance_Country, 3}, {ABTestMgr::TEST_Coreusers_Inter, 2}},
       true,
       60000},
      {"core users, level 150", 150, {{ABTestMgr::TEST_Coreusers_Inter, 2}}, true, 90000},
      {"core users, level 200", 200, {{ABTestMgr::TEST_Coreusers_Inter, 2}}, true, 60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsTest::Game game;
    TestApp app({.start = game.Start()});
    app.Step(2);  // the key-value store starts
    // The groups are set before the check because both the gate and the gap depend on them.
    for (auto [test, group] : c.groups) ABTestMgr::S().SetAbTestGroup(test, group);
    AtLevel(c.level);
    // The advertisements are not started here: the cap is decided from level and groups alone.
    // GapTime is read after this call, so the row sees the gap as the check leaves it.
    EXPECT_EQ(AdsHelper::S().CheckInterstitialAdsCap(), c.allowed);
    if (c.allowed) EXPECT_EQ(AdsHelper::S().GapTime, c.gap);
  }
}

// Level 20 with no group set has the default gap of 120000 ms, and the two capped attempts fall on
// either side of it.
TEST(AdsHelper, TwoWinInterstitialsNeedTheirGapBetween) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  app.Step(2);  // the key-value store starts
  AtLevel(20);
  StartAds(app);
  AdsHelper& ads = AdsHelper::S();
  ASSERT_TRUE(ads.IsInterstitialReady());
  ASSERT_TRUE(ads.ShowInterstitial("win"));
  // Taken at the show and not at the close, so the time the card stays open counts towards the
  // gap.
  const int64_t shownAt = TimeUtilities::CurrentTimeMillis();
  auto since = [shownAt] { return double(TimeUtilities::CurrentTimeMillis() - shownAt) / 1000.0; };
  CloseCard(app);
  // The next interstitial has to be loaded first; otherwise the refusal at 119 s could come from a
  // missing advertisement instead of the gap.
  ASSERT_TRUE(app.WaitFor([&] { return ads.IsInterstitialReady(); }, 5, "the next interstitial"));
  app.WaitFor([&] { return since() >= 119; }, 130);
  EXPECT_FALSE(ads.ShowInterstitial("win")) << "119 s after the last one";
  // The extra 0.1 s keeps the test off the exact boundary, so it does not depend on whether 120 s
  // sharp is enough.
  app.WaitFor([&] { return since() >= 120.1; }, 5);
  EXPECT_TRUE(ads.ShowInterstitial("win")) << "past 120 s";
  CloseCard(app);
  // This follows directly on the second win interstitial, far less than 120 s after it, so a
  // capped request would be refused here.
  EXPECT_TRUE(ads.ShowInterstitial("level5", {}, true, nullptr, true)) << "exempt from the cap";
  CloseCard(app);
}

TEST(AdsHelper, AnInterstitialStandsInForAMissingRewardedOneAndAnswersOnItsClose) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start(FailRewarded), .expectedErrors = {"ad load failed"}});
  app.Step(2);  // the key-value store starts
  AtLevel(3);   // below the cap's gate: the stand-in is exempt
  StartAds(app);
  AdsHelper& ads = AdsHelper::S();
  ASSERT_FALSE(ads.IsRewardReady());
  ASSERT_TRUE(ads.IsInterstitialReady(AdsHelper::AdNameP0));
  Answers answers;
  auto owner = Kivra::Make<Kivra::Object>();
  // True means that something is being shown, not that the reward is granted. The grant comes
  // later, in the answer.
  ASSERT_TRUE(ads.ShowRewardADS_Check_Replace(1, false, Record(owner.Get(), answers)));
  app.Step(2);
  EXPECT_TRUE(answers.empty()) << "not before the close";
  CloseCard(app);
  EXPECT_EQ(answers, (Answers{{true, "inter"}}));
  EXPECT_EQ(SaveData::RewardedAdNumber(), 0) << "only a rewarded advertisement counts";

  // With the interstitials gone too, nothing shows and the answer is dropped.
  ads.DoRemoveAds();
  EXPECT_FALSE(ads.IsInterstitialReady());
  // A false return is the caller's only sign here: the callback is not run. The size stays at the
  // 1 left by the first request, even after three more seconds for a late answer.
  EXPECT_FALSE(ads.ShowRewardADS_Check_Replace(1, false, Record(owner.Get(), answers)));
  app.Run(3);
  EXPECT_EQ(answers.size(), 1u);
}

// The live groups: the walk over the unit names stops at the first name with
// either kind ready, so an interstitial of P0 stands in before a rewarded P1.
TEST(AdsHelper, InThePriceShowGroupTheWalkStopsAtTheFirstNameWithEitherKind) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start([] {
                 AdsTest::Ads().script.Unit("tercet-reward-v2-p0").loadError =
                     AdError{Host::AdErrorCode::kNoFill, "no fill"};
               }),
               .expectedErrors = {"ad load failed"}});
  app.Step(2);  // the key-value store starts
  // Set before the advertisements start, so the group already holds for everything they do in this
  // test.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Reward_Price_Show_V1, 2);
  AtLevel(20);
  StartAds(app);
  AdsHelper& ads = AdsHelper::S();
  // These three conditions tell the two orders apart. A search for any rewarded advertisement
  // first would find P1 and answer "rv"; a walk name by name finds P0's interstitial first and
  // answers "inter".
  ASSERT_FALSE(ads.IsRewardReady(AdsHelper::AdNameP0));
  ASSERT_TRUE(ads.IsRewardReady(AdsHelper::AdNameP1));
  ASSERT_TRUE(ads.IsInterstitialReady(AdsHelper::AdNameP0));
  Answers answers;
  auto owner = Kivra::Make<Kivra::Object>();
  ASSERT_TRUE(ads.ShowRewardADS_Check_Replace(3, false, Record(owner.Get(), answers)));
  CloseCard(app);
  EXPECT_EQ(answers, (Answers{{true, "inter"}})) << "P0's interstitial stood in";

  // Without interstitials the walk reaches P1's rewarded one.
  ads.DoRemoveAds();
  ASSERT_TRUE(ads.ShowRewardADS_Check_Replace(3, false, Record(owner.Get(), answers)));
  ASSERT_TRUE(app.WaitFor([&] { return answers.size() == 2; }, 10, "the reward"));
  CloseCard(app);
  EXPECT_EQ(answers.back(), (std::pair<bool, std::string>{true, "rv"}));
}

TEST(AdsHelper, ARewardedPlacementIsCountedAndAnsweredOnce) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  app.Step(2);  // the key-value store starts
  AtLevel(20);
  StartAds(app);
  AdsHelper& ads = AdsHelper::S();
  Answers answers;
  {
    // The requester is gone before the reward arrives; it is still answered.
    auto owner = Kivra::Make<Kivra::Object>();
    ASSERT_TRUE(ads.ShowRewardADS_Check_Replace(13, false, Record(owner.Get(), answers)));
    // Destroying the owner while the advertisement is showing proves that the answer does not
    // depend on the owner being alive. The vector is declared outside this block because the
    // callback still writes to it.
    owner->Destroy();
  }
  ASSERT_TRUE(app.WaitFor([&] { return !answers.empty(); }, 10, "the reward"));
  CloseCard(app);
  // One more second after the close gives a duplicate answer time to arrive; it would make the
  // comparison below fail with two entries.
  app.Run(1);
  EXPECT_EQ(answers, (Answers{{true, "rv"}}));
  EXPECT_EQ(SaveData::RewardedAdNumber(), 1);
  EXPECT_EQ(ads.RewardCount(), 1);
  EXPECT_EQ(AdsHelper::GetRewardType(13), "ExtraSlot");
  // Numbers without a placement, here 0 and the one just past 13, get the name "None".
  EXPECT_EQ(AdsHelper::GetRewardType(0), "None");
  EXPECT_EQ(AdsHelper::GetRewardType(14), "None");

  // Removed advertisements stop interstitials only.
  ads.DoRemoveAds();
  EXPECT_TRUE(SaveData::RemoveAds());
  EXPECT_FALSE(ads.ShowInterstitial("win"));
  // The first rewarded advertisement has been used up, so the next one must load before it can be
  // requested.
  ASSERT_TRUE(app.WaitFor([&] { return ads.IsRewardReady(); }, 5, "the next rewarded ad"));
  auto owner = Kivra::Make<Kivra::Object>();
  EXPECT_TRUE(ads.ShowReward(4, {}, false, Record(owner.Get(), answers)));
  ASSERT_TRUE(app.WaitFor([&] { return answers.size() == 2; }, 10, "the second reward"));
  CloseCard(app);
  EXPECT_EQ(SaveData::RewardedAdNumber(), 2);
}

// The request returns true although nothing gets shown, so a caller learns of the failure only
// from the answer.
TEST(AdsHelper, AStandInThatFailsToShowAnswersFalse) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start([] {
                 FailRewarded();
                 // The load succeeds and only the show fails, so the unit counts as ready when the
                 // request picks it. Only p0 is scripted this way, and the request still ends with
                 // its failure.
                 AdsTest::Ads().script.Unit("tercet-inter-v2-p0").showError =
                     AdError{Host::AdErrorCode::kInternal, "gone"};
               }),
               .expectedErrors = {"ad load failed", "ad show failed"}});
  app.Step(2);  // the key-value store starts
  AtLevel(20);
  StartAds(app);
  Answers answers;
  auto owner = Kivra::Make<Kivra::Object>();
  ASSERT_TRUE(AdsHelper::S().ShowRewardADS_Check_Replace(2, false, Record(owner.Get(), answers)));
  app.Run(1);
  EXPECT_EQ(answers, (Answers{{false, "inter"}}));
}

// Init is called directly and no frame runs after it, so the key has to be cleared inside Init
// itself. The read defaults to false, so a deleted key passes as well as a stored false.
TEST(AdsHelper, AStartForgetsARemoveAdsOfferLeftByAKilledRun) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  app.Step(2);  // the key-value store starts
  CPlayerPrefs::SetBool(AdsHelper::NeedShowRemoveAdsKey, true, true);
  AdsHelper::S().Init();
  EXPECT_FALSE(CPlayerPrefs::GetBool(AdsHelper::NeedShowRemoveAdsKey, false, true));
}

// A won level's interstitial leaves the offer waiting; it opens once the
// advertisement is over, whether it closed or failed to show.
TEST(AdsHelper, AWaitingRemoveAdsOfferOpensOnceTheInterstitialIsOver) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the show fails" : "the player closes it");
    AdsTest::Game game;
    TestApp app({.start = game.Start([fails] {
                   // All four interstitial units fail to show, so the outcome does not depend on
                   // which one is picked. The expected error is listed for both passes, though
                   // only this one provokes it.
                   if (fails)
                     for (const char* u : {"p0", "p1", "p2", "n5"})
                       AdsTest::Ads().script.Unit(std::string("tercet-inter-v2-") + u).showError =
                           AdError{Host::AdErrorCode::kInternal, "gone"};
                 }),
                 .expectedErrors = {"ad show failed"}});
    app.Step(2);  // the key-value store starts
    AtLevel(20);
    StartAds(app);
    ASSERT_TRUE(AdsHelper::S().ShowInterstitial("win"));
    // The flag must be set after StartAds, whose Init clears it, and while the advertisement is
    // still pending, so that its end is what opens the offer.
    CPlayerPrefs::SetBool(AdsHelper::NeedShowRemoveAdsKey, true, true);
    if (!fails) CloseCard(app);
    ASSERT_TRUE(app.WaitForNode("UIRoot/PanelRoot/RemoveAdsPanel/Content/+Buy", 60));
    // The flag is cleared by the time the offer is open, so the next interstitial does not open it
    // again.
    EXPECT_FALSE(CPlayerPrefs::GetBool(AdsHelper::NeedShowRemoveAdsKey, false, true)) << "once";
  }
}

// Coming back to the app shows an interstitial once the player was away for
// the group's minimum; the control group and early levels never see one.
TEST(AdsHelper, AReturnToTheAppShowsAnInterstitialAfterTheGroupsTimeAway) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  const struct {
    const char* name;
    int group;
    int level;
    // Seconds of wall clock. The minimum itself is enough: in the 150 s group 149 gives nothing
    // and 150 shows the card.
    double away;
    bool shown;
  } cases[] = {
      {"15 s group after 20 s", 4, 15, 20, true},       {"150 s group after 149 s", 2, 15, 149, false},
      {"150 s group after 150 s", 2, 15, 150, true},    {"60 s group after 59 s", 3, 20, 59, false},
      {"15 s group below level 15", 4, 14, 600, false}, {"the control group", 1, 15, 600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdsTest::Game game;
    TestApp app({.start = game.Start()});
    app.Step(2);  // the key-value store starts
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_HotRetrun2, c.group);
    AtLevel(c.level);
    StartAds(app);
    // With an interstitial ready, a card that does not appear is due to the group, the level or
    // the time away.
    ASSERT_TRUE(AdsHelper::S().IsInterstitialReady());
    app.engine().SetPaused(true);
    // A frame runs between the pause and the clock jump, so the game can notice the pause before
    // the time away begins.
    app.Step(1);
    app.AdvanceWallClock(c.away);
    app.engine().SetPaused(false);
    app.Run(1.5);  // the loading panel's second
    EXPECT_EQ(app.Find("TestAdCard") != nullptr, c.shown);
  }
}

// An advertisement lifetime value over a remote threshold: the tier's event
// reaches analytics with the value and the country, app events by name and
// attribution by its token, once; a tier without a threshold ends the walk,
// so the one after it is never asked.
TEST(AdsHelper, AnAdValueOverATierSendsItsEventOnceAndAMissingThresholdEndsTheWalk) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start()});
  app.Step(2);  // the key-value store starts
  // Three platforms are enabled because the checks below look for the event in three journal
  // services.
  SdkAdapter::EventReportMgr::S().InitFromText(std::string(R"([
    {"enable": true, "platformName": "Firebase", "appId": "fb-app"},
    {"enable": true, "platformName": "Facebook", "appId": "meta-app"},
    {"enable": true, "platformName": "Adjust", "appId": "adjust-app"}])"));
  SdkAdapter::FirebaseMgr::S().Init();
  // The threshold keys below are built for the same country, so the lookup finds them only if this
  // is set to match.
  LocationUtilities::countyCode = "DE";
  // Tier 10 asks for 1000, which two advertisements do not reach, yet the walk goes on. Tier 20 is
  // passed by almost any value and sends its event. Tier 30 has no threshold, so the walk ends
  // there, and tier 40 stays silent although its threshold would be passed as well.
  Host::Desktop::DesktopRemoteConfig::Running().SetDefaults({{RemoteConfigMgr::RevenueKey(10, "DE", ""), "1000"},
                                                             {RemoteConfigMgr::RevenueKey(20, "DE", ""), "0.000001"},
                                                             {RemoteConfigMgr::RevenueKey(40, "DE", ""), "0.000001"}},
                                                            [] {});
  AtLevel(20);
  StartAds(app);
  // The second advertisement raises the value while tier 20 is already passed, so a repeated event
  // would be counted as 2 below.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(AdsHelper::S().ShowInterstitial("level5", {}, true, nullptr, true));
    CloseCard(app);
  }
  app.Step(3);

  auto lines = Host::Desktop::Journal::Read(Host::Desktop::Journal::Running()->path());
  // Counts the event calls of one service whose field has the given value. An event without that
  // field is no match, hence the null check.
  auto count = [&](std::string_view service, std::string_view field, std::string_view value) {
    return std::count_if(lines.begin(), lines.end(), [&](const Kivra::Value& l) {
      const Kivra::Value* f = l.Find(field);
      return l.Find("service")->AsString() == service && l.Find("call")->AsString() == "event" && f &&
             f->AsString() == value;
    });
  };
  const char* passed = AdJustEvent::AdLTV_OneDay_Top20Percent;
  EXPECT_EQ(count("analytics", "name", passed), 1);
  EXPECT_EQ(count("app_events", "name", passed), 1);
  EXPECT_EQ(count("attribution", "token", AdJustEvent::Token(passed)), 1);
  EXPECT_EQ(count("analytics", "name", AdJustEvent::AdLTV_OneDay_Top10Percent), 0) << "below its threshold";
  EXPECT_EQ(count("analytics", "name", AdJustEvent::AdLTV_OneDay_Top40Percent), 0) << "past a missing one";
  // The loop checks nothing if no line matches; the count of 1 above is what guarantees that the
  // event is there.
  for (const Kivra::Value& l : lines)
    if (l.Find("service")->AsString() == "analytics" && l.Find("call")->AsString() == "event" &&
        l.Find("name")->AsString() == passed) {
      EXPECT_GT(l.Find("params")->Find("revenue")->AsDouble(), 0);
      EXPECT_EQ(l.Find("params")->Find("country_code")->AsString(), "DE");
    }
}
