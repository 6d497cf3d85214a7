// The advertisement stack against the desktop's scripted advertisements: the
// waterfall's order, passes and waits, the parallel loader's own retries, the
// periodic checks, time-outs, and what a rewarded show answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Preferences.h"
#include "SdkAdapter/Ads/AdsIdsHelper.h"
#include "SdkAdapter/Ads/AdsMgr.h"
#include "SdkAdapter/Ads/StrategyAdUnits.h"
#include "SdkAdapter/Ads/StrategyAdsMgr.h"
#include "SdkAdapter/Ads/VaskAdEvent.h"
#include "SdkAdapter/AdsFixture.h"

using namespace SdkAdapter;
using Host::AdError;
namespace AdErrorCode = Host::AdErrorCode;
using Kivra::Testing::TestApp;

namespace {

// The checks name units by the ids that Inter and Reward build, so this document has to hold those
// same ids.
constexpr const char* kConfig = "Config/ad_configs_2";

// Builds the full id from its tail: Inter("p0") gives "tercet-inter-v2-p0". The tails p0, p1 and
// p2 are the waterfall in order, and n5 is the unit that loads in parallel.
std::string Inter(const char* name) { return std::string("tercet-inter-v2-") + name; }
std::string Reward(const char* name) { return std::string("tercet-reward-v2-") + name; }

AdStrategyInfo Variant(AdTestStrategy test = AdTestStrategy::Normal) {
  return {AdStrategy::Vask, test, AdLoadStrategy::Slow};
}

// Runs the app on to `seconds` since the manager was started.
struct Clock {
  TestApp& app;
  double start;
  // The start is taken here, so a Clock has to be built straight after Init for its seconds to
  // match the manager's timers.
  explicit Clock(TestApp& a) : app(a), start(a.engine().clock.unscaledTimeExact()) {}
  // The target is absolute, not a step: RunTo(15) after RunTo(5) runs ten seconds more. Targets
  // therefore have to rise within a test.
  void RunTo(double seconds) { app.Run(seconds - (app.engine().clock.unscaledTimeExact() - start)); }
};

// Counts are totals since the app started, in the order the units are given.
std::vector<int> Loads(std::initializer_list<std::string> units) {
  std::vector<int> out;
  for (const auto& u : units) out.push_back(AdsTest::Ads().loadCount(u));
  return out;
}

// Takes Inter or Reward itself as the argument. A result of {1, 1, 0} reads as: p0 and p1 asked
// once, p2 not reached.
std::vector<int> Waterfall(std::string (*unit)(const char*)) { return Loads({unit("p0"), unit("p1"), unit("p2")}); }

// Looks through the interstitials and then the rewarded units, asking with the scene name that
// belongs to the type. An id that no unit carries gives -1.
int StateOf(const std::string& unitId) {
  for (AdType t : {AdType::Interstitial, AdType::Reward})
    for (auto& ad : StrategyAdsMgr::S().GetAds(t, t == AdType::Reward ? "reward" : "inter", {}))
      if (ad->adConfig().adUnit == unitId) return ad->GetAdState();
  return -1;
}

}  // namespace

TEST(AdStrategy, WithEveryLoadFailingEachLoaderRetriesOnItsSchedule) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  // The failure is scripted as the default for all units and set before Init, so even the first
  // request fails. The expected error text covers the lines these failures log.
  TestApp app(
      {.start = game.Start([] { AdsTest::Ads().script.defaults.loadError = AdError{AdErrorCode::kNoFill, "no fill"}; }),
       .expectedErrors = {"ad load failed"}});
  StrategyAdsMgr::S().Init(kConfig, false, 100, Variant());
  Clock clock(app);

  struct Checkpoint {
    // Seconds since Init, placed a few seconds away from any scheduled load so that a frame more
    // or less cannot change the counts.
    double at;
    // Running totals, not loads since the row before. Interstitial passes fall at 0, 10 and 40 s,
    // so 45 s reads 3; the check at 180 s adds passes at 180, 190 and 220 s, so 230 s reads 6.
    // Rewarded passes fall at 10, 20 and 50 s, then at 195, 205 and 235 s.
    std::vector<int> inters, rewards;
    // The interstitial n5 loads at 0, 10 and 40 s. Its check at 30 s adds nothing, as a retry is
    // still due; the one at 210 s revives it, with loads at 210, 220 and 250 s, hence 6 at 260 s.
    // The rewarded n5 revives at 225 s and has made 5 by then.
    int parallelInter, parallelReward;
  };
  // Waterfall: a cycle of three passes 10 s and 30 s apart, then nothing
  // until its check (every 180 s; the rewarded one starts 15 s later, its
  // loads 10 s after the interstitials) starts the next cycle. Parallel unit:
  // its own two retries 10 s and 30 s apart, then nothing until its check
  // (from 30 s, or 45 s, every 180 s) revives it.
  const Checkpoint checkpoints[] = {
      {5, {1, 1, 1}, {0, 0, 0}, 1, 0},   {15, {2, 2, 2}, {1, 1, 1}, 2, 1},  {45, {3, 3, 3}, {2, 2, 2}, 3, 2},
      {55, {3, 3, 3}, {3, 3, 3}, 3, 3},  {175, {3, 3, 3}, {3, 3, 3}, 3, 3}, {185, {4, 4, 4}, {3, 3, 3}, 3, 3},
      {200, {5, 5, 5}, {4, 4, 4}, 3, 3}, {215, {5, 5, 5}, {5, 5, 5}, 4, 3}, {230, {6, 6, 6}, {5, 5, 5}, 5, 4},
      {260, {6, 6, 6}, {6, 6, 6}, 6, 5},
  };
  // One app runs through all the rows, so a wrong count in an early row usually carries into the
  // later ones; the first failing time is the one to look at.
  for (const Checkpoint& c : checkpoints) {
    clock.RunTo(c.at);
    SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
    EXPECT_EQ(Waterfall(Inter), c.inters);
    EXPECT_EQ(Waterfall(Reward), c.rewards);
    EXPECT_EQ(AdsTest::Ads().loadCount(Inter("n5")), c.parallelInter);
    EXPECT_EQ(AdsTest::Ads().loadCount(Reward("n5")), c.parallelReward);
  }
  // By 260 s the last interstitial pass, at 220 s, is over and the next check is far off, so the
  // unit rests in its failed state. A show asked for now is refused with false.
  EXPECT_EQ(StateOf(Inter("p0")), VaskAdEvent::AdStateLoadFailed);
  EXPECT_FALSE(StrategyAdsMgr::S().IsAdReady(AdType::Interstitial, "inter", {}));
  EXPECT_FALSE(StrategyAdsMgr::S().ShowInter("inter", {}));
}

TEST(AdStrategy, TheWaterfallStopsAtTheFirstFillAndStartsOverWhenItCloses) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start([] {
                 // Just p0 is scripted to fail; the other units keep the default script, which
                 // fills.
                 AdsTest::Ads().script.Unit(Inter("p0")).loadError = AdError{AdErrorCode::kNoFill, "no fill"};
               }),
               .expectedErrors = {"ad load failed"}});
  auto& mgr = StrategyAdsMgr::S();
  mgr.Init(kConfig, false, 100, Variant());
  int closes = 0;
  // This object is merely the owner the handler is added under; the count itself lives in closes.
  auto counter = Kivra::Make<Kivra::Object>();
  mgr.onAdClose.Add(counter.Get(), [&](BaseAd*) { ++closes; });
  app.Run(2);
  // p0 fails, p1 fills, and p2 is not asked because the pass ends at the first fill.
  EXPECT_EQ(Waterfall(Inter), (std::vector<int>{1, 1, 0}));
  // The third argument narrows the question to one unit by its name, while an empty one takes in
  // the whole scene.
  EXPECT_TRUE(mgr.IsAdReady(AdType::Interstitial, "inter", "P1"));
  EXPECT_FALSE(mgr.IsAdReady(AdType::Interstitial, "inter", "P0"));
  EXPECT_EQ(mgr.GetAds(AdType::Interstitial, "inter", "P1").front()->adConfig().adUnit, Inter("p1"));
  EXPECT_EQ(mgr.GetAds(AdType::Interstitial, "inter", {}).size(), 4u) << "the waterfall's three, then the parallel one";

  ASSERT_TRUE(mgr.ShowInter("inter", {}));
  // The show is closed as a player would close it, so the test has to wait until the card has its
  // close button.
  ASSERT_TRUE(app.WaitForNode("TestAdCard/+Close", 5));
  EXPECT_TRUE(app.Tap("TestAdCard/+Close"));
  // A few frames let the close reach the manager and the new cycle run: p0 is asked and fails
  // again, then p1 fills, which makes {2, 2, 0}.
  app.Step(3);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Waterfall(Inter), (std::vector<int>{2, 2, 0})) << "a close starts a new cycle at the first unit";
  // The count of shows is kept in memory and in the preferences, and both have to agree.
  EXPECT_EQ(mgr.InterCount(), 1);
  EXPECT_EQ(Host::Preferences().GetInt("inter_count"), 1);
}

TEST(AdStrategy, AHeldBackWaterfallRetriesItsFirstUnitOnlyUntilTheLevelReleasesIt) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start([] {
                 AdsTest::Ads().script.Unit(Inter("p0")).loadError = AdError{AdErrorCode::kNoFill, "no fill"};
               }),
               .expectedErrors = {"ad load failed"}});
  auto& mgr = StrategyAdsMgr::S();
  // Level 10 together with Group1 holds the interstitials back; the tests that use level 100 and
  // the Normal group see the full waterfall at once.
  mgr.Init(kConfig, false, 10, Variant(AdTestStrategy::Group1));
  Clock clock(app);
  clock.RunTo(45);
  // The passes at 0, 10 and 40 s each ask p0 and stop there, although p1 would fill.
  EXPECT_EQ(Waterfall(Inter), (std::vector<int>{3, 0, 0})) << "passes 10 s and 30 s apart, on the first unit";
  EXPECT_EQ(AdsTest::Ads().loadCount(Inter("n5")), 0) << "the parallel interstitial waits for level 30";
  // The rewarded p0 fills at its first request, so one load is enough and no retry follows.
  EXPECT_EQ(Waterfall(Reward), (std::vector<int>{1, 0, 0})) << "rewarded units are never held back";

  mgr.UpdateLevel(29);
  app.Step(2);
  EXPECT_EQ(Waterfall(Inter), (std::vector<int>{3, 0, 0})) << "only the skip level itself releases";
  // The new cycle starts without waiting for the periodic check: p0 gets its fourth request and
  // fails, and p1 gets its first and fills.
  mgr.UpdateLevel(30);
  app.Step(3);
  EXPECT_EQ(Waterfall(Inter), (std::vector<int>{4, 1, 0})) << "released: a new cycle walks on to the next unit";
  // The clock still counts from Init, and the release came just after 45 s. The checks at 25 s and
  // 32 s after that lie on both sides of the 30 s delay.
  clock.RunTo(45 + 25);
  EXPECT_EQ(AdsTest::Ads().loadCount(Inter("n5")), 0);
  clock.RunTo(45 + 32);
  EXPECT_EQ(AdsTest::Ads().loadCount(Inter("n5")), 1) << "30 s of real time after the release";
}

TEST(AdStrategy, ALoadWithoutAnAnswerGivesUpAfterThirtySeconds) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  // With answers off, the request to p0 neither fills nor fails, so nothing but the time-out can
  // end the wait.
  TestApp app({.start = game.Start([] { AdsTest::Ads().script.Unit(Inter("p0")).answers = false; })});
  StrategyAdsMgr::S().Init(kConfig, false, 100, Variant());
  Clock clock(app);
  // 29 s and 31 s lie on both sides of the 30 s limit. Before it the waterfall stands at p0; after
  // it p1 is asked and fills, so p2 stays at 0.
  clock.RunTo(29);
  EXPECT_EQ(Waterfall(Inter), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(StateOf(Inter("p0")), VaskAdEvent::AdStateLoading);
  clock.RunTo(31);
  EXPECT_EQ(Waterfall(Inter), (std::vector<int>{1, 1, 0})) << "a time-out moves the waterfall on";
  EXPECT_EQ(StateOf(Inter("p0")), VaskAdEvent::AdStateLoading) << "loading until its next request answers";
  EXPECT_EQ(StateOf(Inter("p1")), VaskAdEvent::AdStateReady);
}

TEST(AdStrategy, ARewardedShowAnswersOnceWhetherItPaysClosesEarlyOrFails) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  enum class Player { Watches, ClosesEarly, ShowFails };
  struct Case {
    const char* name;
    Player player;
    bool granted;
  } cases[] = {
      {"watched to the reward", Player::Watches, true},
      {"closed before the reward", Player::ClosesEarly, false},
      {"the show fails", Player::ShowFails, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own app, so load counts and stored totals start from zero; otherwise the
    // second case would read a reward count of 2.
    AdsTest::Game game;
    TestApp app({.start = game.Start([&] {
                   auto& unit = AdsTest::Ads().script.Unit(Reward("p0"));
                   // The card closes itself after two seconds, before the reward is due, so this
                   // case needs no tap.
                   if (c.player == Player::ClosesEarly) unit.closeAt = 2.0;
                   if (c.player == Player::ShowFails) unit.showError = AdError{AdErrorCode::kInternal, "gone"};
                 }),
                 .expectedErrors = {"ad show failed"}});
    auto& mgr = StrategyAdsMgr::S();
    mgr.Init(kConfig, false, 100, Variant());
    // Rewarded loads begin 10 s after the interstitials, which is why the limit is 15 s.
    ASSERT_TRUE(app.WaitFor([&] { return mgr.IsAdReady(AdType::Reward, "reward", {}); }, 15, "a rewarded ad"));
    EXPECT_EQ(Waterfall(Reward), (std::vector<int>{1, 0, 0}));

    // A list rather than a flag, so that a second answer, or none at all, fails the comparison
    // below.
    std::vector<bool> answers;
    auto owner = Kivra::Make<Kivra::Object>();
    ASSERT_TRUE(mgr.ShowReward(
        "reward", {}, Kivra::Callback<BaseAd*, bool>::Bind(owner.Get(), [&](BaseAd*, bool g) { answers.push_back(g); }),
        false));
    EXPECT_TRUE(answers.empty()) << "nothing answers inside the show";
    if (c.player == Player::Watches) {
      // The reward is told while the card is still open, so the answer is awaited before the close
      // is tapped.
      ASSERT_TRUE(app.WaitFor([&] { return !answers.empty(); }, 10, "the reward"));
      ASSERT_TRUE(app.WaitForNode("TestAdCard/+Close", 5));
      EXPECT_TRUE(app.Tap("TestAdCard/+Close"));
    }
    // The wait covers both the card and the answer, as their order differs between the cases. The
    // extra frames after it give a wrong second answer time to show up.
    app.WaitFor([&] { return !AdsTest::Ads().card() && !answers.empty(); }, 10, "the end of the show");
    app.Step(5);
    EXPECT_EQ(answers, std::vector<bool>{c.granted});
    // After a failed show the waterfall goes on to p1, giving {1, 1, 0}. After a close it begins
    // again at p0, which fills, giving {2, 0, 0}.
    if (c.player == Player::ShowFails)
      EXPECT_EQ(Waterfall(Reward), (std::vector<int>{1, 1, 0})) << "a failed show counts as a failed load";
    else
      EXPECT_EQ(Waterfall(Reward), (std::vector<int>{2, 0, 0})) << "a close starts a new cycle";
    // Closing early withholds the reward but not the revenue: the impression is paid and the show
    // counted in both cases. RewardCount is thus a count of shows, not of rewards granted.
    if (c.player != Player::ShowFails) {
      // A paid impression of 1,500 micros, in single precision, widened.
      EXPECT_DOUBLE_EQ(mgr.ltv(), double(1500.0f / 1000000.0f));
      EXPECT_EQ(mgr.RewardCount(), 1);
      EXPECT_EQ(Host::Preferences().GetInt("reward_count"), 1);
      EXPECT_EQ(Host::Preferences().GetInt("inter_count"), 0);
    }
  }
}

// The older manager is built but never started by the game; run by hand it
// shows the lowest priority first and tells the reward once, at the close.
TEST(OlderAdsMgr, ShowsByPriorityAndReportsTheRewardAtTheClose) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  // The early close is scripted on old-r0 alone, so the show ends by itself at 1.5 s if that unit
  // is the one chosen.
  TestApp app({.start = game.Start([] { AdsTest::Ads().script.Unit("old-r0").closeAt = 1.5; }),
               .expectedErrors = {"no inter"}});
  AdPlatformConfig platform;
  platform.enable = true;
  platform.platformName = "Admob";
  // The unit with priority 2 is listed first, so choosing old-r0 cannot come from the order of the
  // list.
  for (auto [unit, priority] : {std::pair{"old-r2", 2}, std::pair{"old-r0", 0}}) {
    AdConfig c;
    c.platformName = "Admob";
    c.adTypeName = "Reward";
    c.adStrategyName = "Normal";
    c.sceneName = "reward";
    c.adUnit = unit;
    c.priority = priority;
    platform.adConfigs.push_back(c);
  }
  int loaded = 0;
  auto owner = Kivra::Make<Kivra::Object>();
  AdsMgr& mgr = AdsMgr::S();
  // Added before the configuration goes in, so that neither load is missed.
  mgr.onAdLoaded.Add(owner.Get(), [&](BaseAd*) { ++loaded; });
  mgr.InitWithConfigs({platform}, false);
  app.Step(5);
  EXPECT_TRUE(mgr.inited());
  // Both units load up front; unlike the waterfall, this manager does not stop at the first fill.
  EXPECT_EQ(loaded, 2);
  ASSERT_TRUE(mgr.IsAdReady(AdType::Reward, "reward"));

  std::vector<bool> answers;
  ASSERT_TRUE(mgr.ShowReward(
      "reward",
      Kivra::Callback<BaseAd*, bool>::Bind(owner.Get(), [&](BaseAd*, bool granted) { answers.push_back(granted); }),
      false));
  app.WaitFor([&] { return !answers.empty(); }, 5, "the close");
  app.Step(3);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "closed before the reward";
  // One load at the start and one after the close; old-r2 was not shown and keeps its first load.
  EXPECT_EQ(AdsTest::Ads().loadCount("old-r0"), 2) << "the priority-0 unit showed and reloaded";
  EXPECT_EQ(AdsTest::Ads().loadCount("old-r2"), 1);
  EXPECT_FALSE(mgr.ShowInter("inter")) << "no interstitial scene";
}

TEST(AdStrategy, WithoutAReadableDocumentNothingIsReadyAndNothingShows) {
  if (!AdsTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  AdsTest::Game game;
  TestApp app({.start = game.Start(), .expectedErrors = {"ad config is null", "no built-in resource"}});
  // The spaces around the number are deliberate: LoadLTV has to read 0.25 through them.
  Host::Preferences().SetString(StrategyAdsMgr::m_LifeTimeValueKey, " 0.25 ");
  auto& mgr = StrategyAdsMgr::S();
  mgr.Init("Config/no_such_document", false, 100, Variant());
  app.Step(3);
  EXPECT_FALSE(mgr.inited());
  EXPECT_FALSE(mgr.IsAdReady(AdType::Interstitial, "inter", {}));
  EXPECT_FALSE(mgr.ShowInter("inter", {}));
  EXPECT_TRUE(mgr.GetAds(AdType::Reward, "reward", {}).empty());
  mgr.LoadLTV();
  EXPECT_DOUBLE_EQ(mgr.ltv(), 0.25);
  Host::Preferences().SetString(StrategyAdsMgr::m_LifeTimeValueKey, "a quarter");
  // Text that is no number sets the value to 0, replacing the 0.25 read before.
  mgr.LoadLTV();
  EXPECT_DOUBLE_EQ(mgr.ltv(), 0.0);

  // Names are enum members, case and all.
  AdPlatformConfig bad = AdsIdsHelper::GetAdPlatformConfig();
  EXPECT_EQ(bad.adConfigs.size(), 8u);
  EXPECT_EQ(bad.adConfigs[1].GetAdName(), "P0");
  EXPECT_EQ(bad.adConfigs[0].GetAdName(), "N5");
  EXPECT_EQ(VaskAdEvent::GetAdIndex(bad.adConfigs[0]), "O_5");
  EXPECT_EQ(VaskAdEvent::GetSortAdId(bad.adConfigs[1]), "P_0_-p0");
  // The lower-case "reward" differs from the member "Reward" by one letter's case, and OnLoaded
  // throws instead of falling back to some type.
  bad.adConfigs[0].adTypeName = "reward";
  EXPECT_THROW(bad.OnLoaded(), std::invalid_argument);
}
