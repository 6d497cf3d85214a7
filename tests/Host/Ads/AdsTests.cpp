/*
 * Plays scripted ads in a running test app and checks what the game hears, in what order and on
 * which frame. A test writes a unit's script on the running DesktopAds, loads the unit, and lets a
 * Listener note the ad's events as lines of text that can be compared as one list. Answers are
 * expected on a later frame than the call that asked for them, so tests first check that nothing
 * was heard and then step the app. While the ad's card is up the engine is paused, which the tests
 * measure through the counters of the game fixture's probe.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Engine/App/HostOverlay.h"
#include "Host/Desktop/Ads/DesktopAds.h"
#include "Host/Desktop/Ads/TestAdCard.h"
#include "Host/OverlayFixture.h"

using namespace Host;
using namespace Host::Desktop;
using Kivra::Own;
using Kivra::Testing::TestApp;

namespace HostTest {
KIVRA_REGISTER_COMPONENT(GameProbe)
}

namespace {

// Hears one ad the way the game's units do; its close handler lets go of the
// ad inside the ad's own callback.
class Listener final : public Kivra::Object {
 public:
  // One line for each event, in order of arrival, so a single comparison checks the events, their
  // values and their order.
  std::vector<std::string> heard;
  Own<Ad> ad;
  // Left empty when the time of the reward doesn't matter; Earned() then records 0 instead of
  // calling it.
  std::function<double()> clock;  // when each event came, for the reward's time

  // Subscribes to the ad before it is shown, so no event can be missed. The listener also keeps
  // the ad in its own field, because the close handler needs it there to destroy it.
  void Watch(Own<Ad> a) {
    ad = a;
    a->onImpression.Add(this, [this] { heard.push_back("impression"); });
    a->onPaid.Add(this, [this](const AdValue& v) {
      heard.push_back(fmt::format("paid {} {} {}", v.micros, v.currency, Kivra::EnumName(v.precision)));
    });
    a->onClicked.Add(this, [this] { heard.push_back("click"); });
    a->onClosed.Add(this, [this] {
      heard.push_back("close");
      // Destroy comes before Reset, since Reset empties the handle through which Destroy is
      // called. Both run while the ad is still calling its close handlers, so the ad has to
      // survive losing this owner in the middle of a callback.
      ad->Destroy();
      ad.Reset();
    });
    a->onShowFailed.Add(this, [this](const AdError& e) { heard.push_back(fmt::format("show failed {}", e.code)); });
  }
  // The callback to pass to Show for a rewarded ad. It writes the reward into the same list as the
  // other events, so its place before the close is checked too.
  Kivra::Callback<AdReward> Earned() {
    return Kivra::Callback<AdReward>::Bind(this, [this](AdReward r) {
      heard.push_back(fmt::format("reward {} {}", r.type, r.amount));
      earnedAt = clock ? clock() : 0;
    });
  }
  // Stays at -1 until a reward arrives, so a value of 0 or more means that one was earned.
  double earnedAt = -1;
};

bool Heard(const Listener& l, std::string_view what) {
  return std::find(l.heard.begin(), l.heard.end(), what) != l.heard.end();
}

// Loads a unit and waits for the answer; null when it never came.
Own<Listener> Loaded(TestApp& app, AdFormat format, const std::string& unit) {
  // The listener is returned in every case. A load that failed or never answered leaves its ad
  // empty, which is why callers assert on l->ad before using it.
  auto listener = Kivra::Make<Listener>();
  bool answered = false;
  Ads().Load(format, unit, [&](AdLoad load) {
    answered = true;
    if (load.ad) listener->Watch(load.ad);
  });
  // The flag is still false here only if Load returned before calling back; the answer has to come
  // from a frame run by WaitFor.
  EXPECT_FALSE(answered) << "answered inside Load";
  app.WaitFor([&] { return answered; }, 5, "the load's answer");
  return listener;
}

// Null while no ad is on screen. The tests use that both to see that a show has begun and to wait
// for its end.
TestAdCard* Card() { return DesktopAds::Running().card(); }

}  // namespace

TEST(Ads, AShowPausesTheGameAndReportsInOrder) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  struct Case {
    const char* name;
    AdFormat format;
    AdUnitScript script;
    bool tapClose;  // the player taps the close button once it shows
    std::vector<std::string> expected;
  };
  AdUnitScript clicked;
  // The test also taps beneath the card, which counts as the ad's click. This scripted click half
  // a second in is therefore the second one and must not be reported.
  clicked.clickAt = 0.5;
  clicked.revenue = std::nullopt;
  clicked.adapter = "OtherTestAdapter";
  AdUnitScript early;
  // The card closes by itself after two seconds, standing for a player who leaves before the
  // reward. The expected list therefore has a close but no reward line.
  early.closeAt = 2.0;
  AdUnitScript euros;
  euros.revenue = AdValue{.micros = 23, .currency = "EUR", .precision = AdPrecision::Estimated};
  const Case cases[] = {
      {"interstitial, closed by the player",
       AdFormat::Interstitial,
       {},
       true,
       {"impression", "paid 1500 USD Precise", "click", "close"}},
      {"rewarded, watched",
       AdFormat::Rewarded,
       euros,
       true,
       {"impression", "paid 23 EUR Estimated", "click", "reward coins 1", "close"}},
      {"rewarded, closed early",
       AdFormat::Rewarded,
       early,
       false,
       {"impression", "paid 1500 USD Precise", "click", "close"}},
      // Tapped, then clicked again by script: one click a show.
      {"clicked twice, earning nothing", AdFormat::Interstitial, clicked, true, {"impression", "click", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game and app for every case, so the probe's counters start afresh and the checks for
    // exactly one pause and one resume hold.
    HostTest::Game game;
    TestApp app({.start = game.Start()});
    DesktopAds& ads = DesktopAds::Running();
    ads.script.Unit("unit-a") = c.script;
    Own<Listener> l = Loaded(app, c.format, "unit-a");
    ASSERT_TRUE(l->ad);
    EXPECT_EQ(l->ad->adapterName(), c.script.adapter);
    EXPECT_TRUE(l->ad->CanShow());
    // Times the reward by the card's own clock, because the game's clock stands still during the
    // ad. Without a card it gives -1, which reads as no reward.
    l->clock = [] { return Card() ? Card()->time() : -1; };

    l->ad->Show(l->Earned());
    // Show only asks for the ad. The ad is used up at once, so CanShow turns false here, but the
    // card, the pause and the first events wait for the next frame.
    EXPECT_TRUE(l->heard.empty()) << "an event inside Show";
    EXPECT_FALSE(l->ad->CanShow());
    EXPECT_FALSE(app.engine().paused());
    app.Step();
    ASSERT_TRUE(Card());
    EXPECT_TRUE(app.engine().paused());
    EXPECT_EQ(game.probe->pauses, 1);

    // Beneath the card the game stands still, and a tap there is the ad's.
    const int updates = game.probe->updates;
    const float gameTime = app.engine().clock.time();
    // Tap returns false because the card is on top and the button doesn't get the tap. The card
    // takes it as a click on the ad, which is where "click" in the expected lists comes from.
    EXPECT_FALSE(app.Tap("Root/+Play"));
    if (c.tapClose) {
      // 0.8 seconds is still before the close button appears, and also past the scripted click at
      // 0.5.
      app.Run(0.8);
      EXPECT_FALSE(app.Find("TestAdCard/+Close")->activeInHierarchy()) << "closable too soon";
      // The reward comes later than the close button, so the test waits for it before closing.
      // Closing as soon as the button shows would end the ad without a reward.
      if (c.format == AdFormat::Rewarded) app.WaitFor([&] { return l->earnedAt >= 0; }, 5, "the reward");
      ASSERT_TRUE(app.WaitForNode("TestAdCard/+Close", 3));
      EXPECT_GE(Card()->time(), DesktopAds::kClosableAfter);
    } else {
      // Stops short of the scripted close at 2.0 seconds, so the checks that the game stands still
      // are made with the card up.
      app.Run(1.5);
    }
    EXPECT_EQ(game.tiny.clicks, 0);
    // Both values were taken just after the pause began. Equal values now mean that neither an
    // update nor any game time slipped through during the ad.
    EXPECT_EQ(game.probe->updates, updates);
    EXPECT_EQ(app.engine().clock.time(), gameTime);
    if (c.tapClose)
      EXPECT_TRUE(app.Tap("TestAdCard/+Close"));
    else
      app.WaitFor([&] { return !Card(); }, 5, "the player's early close");
    EXPECT_EQ(Kivra::HostOverlay::Top(), nullptr);
    EXPECT_FALSE(app.engine().paused());
    EXPECT_EQ(game.probe->resumes, 1);

    // The close comes on the frame after the game resumed.
    EXPECT_FALSE(Heard(*l, "close"));
    app.Step();
    EXPECT_EQ(l->heard, c.expected);
    if (l->earnedAt >= 0) EXPECT_GE(l->earnedAt, DesktopAds::kRewardAfter);
    EXPECT_FALSE(l->ad) << "the close handler let go of it";
    // A few more frames give a late or repeated event the chance to show up; the list must not
    // grow.
    app.Step(3);
    EXPECT_GT(game.probe->updates, updates);
    EXPECT_EQ(l->heard.size(), c.expected.size()) << "an event after the close";
  }
}

TEST(Ads, LoadsAndShowsAnswerAsScripted) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  DesktopAds& ads = DesktopAds::Running();
  ads.script.Unit("no-fill").loadError = AdError{AdErrorCode::kNoFill, "no fill"};
  ads.script.Unit("slow").loadSeconds = 2.0;
  ads.script.Unit("silent").answers = false;
  ads.script.Unit("broken").showError = AdError{AdErrorCode::kInternal, "renderer gone"};

  // Looking up a unit that hasn't answered creates an entry with came set to false, so the checks
  // below need no separate test for a missing key.
  struct Answer {
    bool came = false;
    Own<Ad> ad;
    AdError error;
    double at = 0;
  };
  std::map<std::string, Answer> answers;
  const double start = app.engine().clock.unscaledTimeExact();
  for (const char* unit : {"any", "no-fill", "slow", "silent", "broken"})
    ads.Load(AdFormat::Interstitial, unit, [&answers, &app, start, unit = std::string(unit)](AdLoad load) {
      answers[unit] = {true, load.ad, load.error, app.engine().clock.unscaledTimeExact() - start};
    });
  // Just short of the scripted two seconds, so "slow" must still be waiting. The minute that
  // follows is long enough to tell an answer that never comes from a late one.
  app.Run(1.9);
  EXPECT_FALSE(answers["slow"].came);
  app.Run(60);
  EXPECT_TRUE(answers["any"].ad);
  EXPECT_FALSE(answers["no-fill"].ad);
  EXPECT_EQ(answers["no-fill"].error.code, AdErrorCode::kNoFill);
  ASSERT_TRUE(answers["slow"].ad);
  EXPECT_NEAR(answers["slow"].at, 2.0, 0.05);
  EXPECT_FALSE(answers["silent"].came);
  EXPECT_EQ(ads.loadCount("silent"), 1);

  // A failing show reports alone, on a later frame, and nothing covers the game.
  auto broken = Kivra::Make<Listener>();
  broken->Watch(answers["broken"].ad);
  broken->ad->Show();
  EXPECT_TRUE(broken->heard.empty());
  app.Step(2);
  EXPECT_EQ(broken->heard, std::vector<std::string>{"show failed 0"});
  EXPECT_FALSE(Card());
  EXPECT_FALSE(app.engine().paused());

  // One show each: a second one fails, and an ad destroyed before its show
  // says nothing at all.
  auto twice = Kivra::Make<Listener>();
  twice->Watch(answers["any"].ad);
  twice->ad->Show();
  // The second Show is refused while the first goes ahead. Its failure reaches the same listener
  // after the impression and the payment and before the close, which fixes its place in the
  // expected list.
  twice->ad->Show();
  app.Step();
  ASSERT_TRUE(Card());
  Card()->CloseAd();
  app.Step(2);
  EXPECT_EQ(twice->heard, (std::vector<std::string>{"impression", "paid 1500 USD Precise", "show failed 4", "close"}));
  auto gone = Kivra::Make<Listener>();
  gone->Watch(answers["slow"].ad);
  // This handle isn't reset, so Show can still be called on the destroyed ad; it must stay silent
  // and not even report a failed show.
  gone->ad->Destroy();
  app.Step();
  gone->ad->Show();
  app.Step(3);
  EXPECT_TRUE(gone->heard.empty());
  EXPECT_FALSE(Card());
}

TEST(Ads, StartingAnswersWithTheAdaptersEachTime) {
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  DesktopAds& ads = DesktopAds::Running();
  ads.script.adapters.push_back({.name = "SlowAdapter", .ready = false, .description = "timed out"});
  std::vector<std::vector<AdapterStatus>> answers;
  // Both calls are made before any frame runs, and one step answers both. Starting again is not an
  // error: the second caller gets the full list as well.
  for (int i = 0; i < 2; ++i) ads.Initialize([&](std::vector<AdapterStatus> a) { answers.push_back(std::move(a)); });
  EXPECT_TRUE(answers.empty());
  app.Step();
  ASSERT_EQ(answers.size(), 2u);
  // The script already holds one ready adapter, so the one added here comes second, at index 1.
  ASSERT_EQ(answers[1].size(), 2u);
  EXPECT_TRUE(answers[1][0].ready);
  EXPECT_EQ(answers[1][1].name, "SlowAdapter");
  EXPECT_FALSE(answers[1][1].ready);
}

// The card as a player sees it: a picture to look at, and its backdrop
// above the game's sky.
TEST(Ads, TheCardCoversTheGame) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  Own<Listener> l = Loaded(app, AdFormat::Rewarded, "unit-r");
  ASSERT_TRUE(l->ad);
  l->ad->Show(l->Earned());
  // Counting down to the close button, then closable and half way to the reward.
  std::optional<Kivra::Image> picture;
  // The times add up: the first picture is taken at 0.5 seconds and the second at 1.6.
  for (auto [seconds, file] : {std::pair{0.5, "host_ad_card_countdown.png"}, std::pair{1.1, "host_ad_card.png"}}) {
    app.Run(seconds);
    ASSERT_TRUE(Card());
    std::string error;
    picture = app.Picture(&error);
    if (!picture) GTEST_SKIP() << error;
    EXPECT_TRUE(picture->SavePng(file, &error)) << error;
  }
  // A point near the top edge, halfway across, where only the backdrop shows. The expected red is
  // 0x1B / 255, about 0.106, and blue is 0x5C / 255, about 0.361; the tolerance allows for
  // rounding in drawing.
  const Kivra::Color corner = picture->ColorAt(picture->width / 2, 10);
  EXPECT_NEAR(corner.r, 0x1B / 255.0f, 0.02f);
  EXPECT_NEAR(corner.b, 0x5C / 255.0f, 0.02f);
}
