#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Engine/Engine.h"
#include "Host/Desktop/Journal.h"
#include "Host/Desktop/Services/AnalyticsServices.h"
#include "Host/Desktop/Services/DeviceServices.h"
#include "Host/Store/StoreTestSupport.h"

using namespace Host;
using namespace Host::Desktop;
using Kivra::Value;
using StoreTest::Folder;
using StoreTest::LogCapture;

namespace {

// Member order matters: the folder must exist before the journal path is built from it, and the
// log capture is in place before the engine starts.
struct Services : ::testing::Test {
  Folder dir;
  LogCapture log;
  Kivra::Engine engine;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>(dir / "journal.jsonl");

  // Steps whole frames of a sixtieth of a second. Callbacks run inside these steps, on the test's
  // own thread.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
  }
  // Keeps the lines of one service in file order, so an index into the result follows the order of
  // writing.
  std::vector<Value> Lines(std::string_view service) const {
    std::vector<Value> out;
    for (auto& line : Journal::Read(journal->path()))
      if (line.Find("service")->AsString() == service) out.push_back(line);
    return out;
  }
  bool LogsContain(std::string_view text) const {
    for (auto& l : log.lines)
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(Services, TypedParametersKeepTheirTypesInTheJournal) {
  DesktopAnalytics analytics(journal);
  bool ready = false;
  analytics.Start([&](bool ok) { ready = ok; });
  EXPECT_FALSE(ready);  // never inside the call
  Frames(1);
  ASSERT_TRUE(ready);

  EventParams params;
  params["text"] = Value("yes");
  params["level"] = Value(12);
  // A whole number held as a double must come back as a double, so the text in the file has to
  // keep the two kinds apart.
  params["whole"] = Value(2.0);
  params["buy"] = Value(2.5f);
  params["flag"] = Value(true);
  params["none"] = Value();
  // 2 to the 40th does not fit in 32 bits, so this catches an integer narrowed on the way.
  params["big"] = Value(int64_t(1) << 40);
  analytics.LogEvent("Game_Level_Suc", params);

  auto lines = Lines("analytics");
  ASSERT_EQ(lines.size(), 2u);  // the start answer, then the event
  const Value& p = *lines[1].Find("params");
  EXPECT_EQ(lines[1].Find("name")->AsString(), "Game_Level_Suc");
  EXPECT_EQ(p.Find("text")->kind(), Value::Kind::String);
  EXPECT_EQ(p.Find("level")->kind(), Value::Kind::Int);
  EXPECT_EQ(p.Find("whole")->kind(), Value::Kind::Double);
  EXPECT_EQ(p.Find("whole")->AsDouble(), 2.0);
  EXPECT_EQ(p.Find("buy")->AsDouble(), 2.5);
  EXPECT_EQ(p.Find("flag")->kind(), Value::Kind::Bool);
  EXPECT_TRUE(p.Find("none")->IsNull());
  EXPECT_EQ(p.Find("big")->AsInt(), int64_t(1) << 40);
  std::vector<std::string> order;
  for (auto& [key, v] : p.Members()) order.push_back(key);
  // The order of insertion is kept. A map sorted by key would put "big" first.
  EXPECT_EQ(order, (std::vector<std::string>{"text", "level", "whole", "buy", "flag", "none", "big"}));
  // No frame has passed since the event was logged, so the engine's count is still the one on the
  // line.
  EXPECT_EQ(lines[1].Find("frame")->AsInt(), engine.clock.frameCount());
}

TEST_F(Services, TheAnalyticsCheckAnswersAsScripted) {
  struct Case {
    const char* name;
    DesktopAnalytics::Script script;
    // An empty value stands for a callback that never came, which must stay distinct from an
    // answer of false.
    std::optional<bool> answer;  // after ten frames
  } cases[] = {
      {"available after three frames", {.answerAfterFrames = 3, .available = true, .answers = true}, true},
      {"unavailable", {.answerAfterFrames = 1, .available = false, .answers = true}, false},
      {"no answer", {.answerAfterFrames = 1, .available = true, .answers = false}, std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopAnalytics analytics(journal);
    analytics.script = c.script;
    std::optional<bool> answer;
    int answeredAt = -1;
    // The frame number is kept along with the answer so the delay can be checked: with a script of
    // three frames the difference from the start must be exactly 3.
    analytics.Start([&](bool ok) { answer = ok, answeredAt = int(engine.clock.frameCount()); });
    const int startedAt = int(engine.clock.frameCount());
    Frames(10);
    EXPECT_EQ(answer, c.answer);
    if (answer) EXPECT_EQ(answeredAt - startedAt, c.script.answerAfterFrames);
    // No answer and a refusal both leave the service not ready.
    EXPECT_EQ(analytics.ready(), c.answer.value_or(false));
  }
  // Events before a successful check are not sent, and the loss is said once.
  DesktopAnalytics early(journal);
  // The cases above wrote to the same journal, so the count is taken first and compared, not
  // expected to be zero.
  const size_t before = Lines("analytics").size();
  early.LogEvent("start_app");
  early.LogEvent("start_app");
  EXPECT_EQ(Lines("analytics").size(), before);
  // The log covers the whole test, so this also shows that none of the scripted cases gave a
  // warning.
  EXPECT_EQ(log.At(Kivra::LogLevel::Warning).size(), 1u);
}

TEST_F(Services, AttributionAnswersLaterAndNeverShowsItsToken) {
  const std::string token = "q7xk2mzv9w4e";
  std::vector<std::string> heard;
  AttributionConfig config;
  config.appToken = token;
  config.sandbox = true;
  config.attributionChanged = [&](const AttributionInfo& a) { heard.push_back("attribution " + a.network); };
  config.deferredDeeplink = [&](std::string_view url) { heard.push_back("link " + std::string(url)); };

  std::string firstId;
  {
    DesktopAttribution attribution(journal, dir.path);
    // This is the one warning expected at the end of the test.
    attribution.TrackEvent("abc123");  // before Start: ignored, with a warning
    attribution.script.deferredDeeplink = "tercet://skin/mahjong";
    attribution.Start(config);
    EXPECT_TRUE(heard.empty());
    Frames(1);
    // The attribution is heard before the deferred link, though both arrive within the same frame.
    EXPECT_EQ(heard, (std::vector<std::string>{"attribution Organic", "link tercet://skin/mahjong"}));

    attribution.RequestDeviceId([&](std::string id) { firstId = id; });
    attribution.TrackEvent("abc123");
    attribution.TrackAdRevenue({.source = "mediation_sdk", .amount = 2.0, .currency = "USD"});
    Frames(1);
    EXPECT_EQ(firstId.size(), 36u);
  }
  // The device id is the service's own and survives a restart.
  DesktopAttribution again(journal, dir.path);
  // The first instance is gone by now and the new one gets the same folder, which is where the id
  // has to come from.
  again.Start(config);
  std::string secondId;
  again.RequestDeviceId([&](std::string id) { secondId = id; });
  Frames(1);
  EXPECT_EQ(secondId, firstId);

  auto lines = Lines("attribution");
  // The early event left no line: the first three are the start, the tracked event and the ad
  // revenue.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Find("environment")->AsString(), "sandbox");
  EXPECT_EQ(lines[1].Find("token")->AsString(), "abc123");
  EXPECT_EQ(lines[2].Find("amount")->kind(), Value::Kind::Double);
  EXPECT_EQ(lines[2].Find("source")->AsString(), "mediation_sdk");
  EXPECT_EQ(log.At(Kivra::LogLevel::Warning).size(), 1u);
  // The log shows two characters and six stars for a token of twelve, so not even its length can
  // be read from it.
  EXPECT_TRUE(LogsContain("q7******"));
  EXPECT_FALSE(LogsContain(token));
  // Searches the raw file and not parsed fields, so the token would be found wherever it was
  // written.
  EXPECT_EQ(StoreTest::ReadFile(journal->path()).find(token), std::string::npos);
}

TEST_F(Services, AppEventsNotificationsAndVibrationReachTheJournal) {
  DesktopAppEvents events(journal);
  bool started = false;
  events.Start([&] { started = true; });
  Frames(1);
  ASSERT_TRUE(started);
  events.Activate();
  EventParams params;
  params["currency"] = Value("USD");
  events.LogEvent("Pass_Level_5");
  events.LogEvent("purchase", 4.99, params);

  DesktopNotifications notifications(journal);
  // A refused permission does not stop scheduling: the calls below are still listed and
  // journalled.
  notifications.script.permitted = false;
  std::optional<bool> granted;
  notifications.RequestPermission([&](bool ok) { granted = ok; });
  const Kivra::DateTime at(2026, 1, 2, 20, 30);
  notifications.Schedule(
      {.id = 1, .title = "Daily", .body = "Come back", .at = at, .daily = true, .fullScreen = false});
  notifications.Schedule({.id = 2, .title = "Gift", .body = "Open it", .at = at, .daily = false, .fullScreen = true});
  // The same id replaces the earlier entry. With 2 cancelled afterwards, only this version of 1
  // remains, while the journal keeps all three schedule calls.
  notifications.Schedule({.id = 1, .title = "Daily", .body = "Again", .at = at, .daily = true, .fullScreen = false});
  notifications.Cancel(2);
  notifications.Cancel(7);  // nothing scheduled: nothing to record
  Frames(1);
  EXPECT_EQ(granted, false);
  EXPECT_FALSE(notifications.HasPermission());
  ASSERT_EQ(notifications.Scheduled().size(), 1u);
  EXPECT_EQ(notifications.Scheduled()[0].body, "Again");

  DesktopVibration vibration(journal);
  vibration.Play(0.12f, 0.12f, 0.05f);
  // Timings and amplitudes pair by index: 30 ms at 255, a pause of 60 ms, then 30 ms at 128. The
  // -1 means no repeat.
  vibration.PlayPattern({0, 30, 60, 30}, {0, 255, 0, 128}, -1);
  vibration.script.hasVibrator = false;
  vibration.Play(1, 1, 1);  // no vibrator: nothing happens

  auto app = Lines("app_events");
  ASSERT_EQ(app.size(), 4u);
  EXPECT_EQ(app[1].Find("call")->AsString(), "activate");
  // An event logged without a value has no such field, which differs from a value of zero.
  EXPECT_FALSE(app[2].Contains("value"));
  EXPECT_EQ(app[3].Find("value")->AsDouble(), 4.99);
  EXPECT_EQ(app[3].Find("params")->Find("currency")->AsString(), "USD");

  auto shown = Lines("notifications");
  std::vector<std::string> calls;
  for (auto& l : shown) calls.push_back(l.Find("call")->AsString());
  // The permission was requested first but is recorded last, because its line waits for the answer
  // on the next frame while the others are written during the call.
  EXPECT_EQ(calls, (std::vector<std::string>{"schedule", "schedule", "schedule", "cancel", "permission"}));
  EXPECT_EQ(shown[0].Find("at")->AsString(), "2026-01-02T20:30:00");

  auto buzz = Lines("vibration");
  ASSERT_EQ(buzz.size(), 2u);
  EXPECT_EQ(buzz[0].Find("amplitude")->kind(), Value::Kind::Double);
  // Compared as floats, since 0.05f widened to a double is not the double 0.05.
  EXPECT_FLOAT_EQ(float(buzz[0].Find("seconds")->AsDouble()), 0.05f);
  EXPECT_EQ(buzz[1].Find("timingsMs")->Size(), 4u);
}

TEST_F(Services, AJournalLineBuiltInPlaceHasTheBytesOfOneBuiltAsAValue) {
  // The fixed time also gives both journals the same stamp; its last three digits, 007, must keep
  // their zeros.
  engine.clock.wallSource = [] { return int64_t(1741944600007); };  // a millisecond part with leading zeros
  Journal inPlace(dir / "in_place.jsonl"), asValue(dir / "as_value.jsonl");
  EventParams params;
  // Letters outside ASCII, quotes and a newline go through the escaping of both writers.
  params["text"] = Value("grüße, \"quoted\"\n");
  params["level"] = Value(12);
  params["buy"] = Value(2.5f);
  params["whole"] = Value(2.0);
  params["flag"] = Value(false);
  params["none"] = Value();
  Value list = Value::Array();
  // 1.1 has no exact binary form, so the two writers must also agree on how a float is printed.
  list.Push(Value(1.1f));
  params["list"] = list;
  Value fields = Value::Object();
  fields["name"] = "Prop_Use_Show";
  fields["params"] = Value::Object();
  fields["params"].Members() = params;
  // Twice: the second line is written into the buffer the first left.
  for (int i = 0; i < 2; ++i) {
    // The parameters and the list are passed by address and must live through the call. Names are
    // given in the order name, params, copy, which the value built beside it has to match byte for
    // byte.
    inPlace.Append("analytics", "event", {{"name", "Prop_Use_Show"}, {"params", &params}, {"copy", &list}});
    // Added after the other two members, so it comes last here as well; the second round
    // overwrites it in place.
    fields["copy"] = list;
    asValue.Append("analytics", "event", fields);
    // Stepped only after both appends, so the two lines of a round carry the same frame number.
    Frames(1);
  }
  const std::string text = StoreTest::ReadFile(inPlace.path());
  EXPECT_EQ(text, StoreTest::ReadFile(asValue.path()));
  EXPECT_NE(text.find(".007\",\"frame\":"), std::string::npos) << text;
}

TEST_F(Services, TheJournalRotatesAtItsCap) {
  // The small cap makes 200 short lines overflow it more than once, so old lines are really
  // dropped.
  Journal small(dir / "small.jsonl", 2048);
  for (int i = 0; i < 200; ++i) {
    Value v = Value::Object();
    v["n"] = i;
    small.Append("analytics", "event", v);
  }
  const auto current = std::filesystem::file_size(dir / "small.jsonl");
  const auto older = std::filesystem::file_size(dir / "small.jsonl.1");
  EXPECT_LE(current, 2048u);
  EXPECT_LE(older, 2048u);
  // The older file must be more than half full, which shows that rotation waits until the cap is
  // near.
  EXPECT_GT(older, 1024u);
  auto lines = Journal::Read(small.path());
  ASSERT_GT(lines.size(), 10u);
  // Whole lines, oldest first, ending with the last one written.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].Find("n")->AsInt(), lines[i - 1].Find("n")->AsInt() + 1);
  EXPECT_EQ(lines.back().Find("n")->AsInt(), 199);
  // No third generation appears: rotating again replaces the older file.
  EXPECT_EQ(dir.Names().size(), 3u);  // journal.jsonl of the fixture, small and its older half
}

// A phone's services may answer on their own threads: every line stays whole,
// across rotations too.
TEST_F(Services, JournalLinesFromManyThreadsStayWhole) {
  // 4 × 2000 = 8000 lines far exceed the 4096-byte cap, so rotations happen while the threads
  // write. Most lines are lost by design, and the test checks that the rest are whole, not how
  // many there are.
  Journal shared(dir / "shared.jsonl", 4096);
  constexpr int kThreads = 4, kLines = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&shared, t] {
      Value params = Value::Object();
      params["thread"] = t;
      for (int i = 0; i < kLines; ++i) {
        const std::string n = std::to_string(i);
        shared.Append("analytics", "event", {{"name", n}, {"params", &params}});
      }
    });
  // The threads hold a reference to the journal, so they must end before it is read or destroyed.
  for (auto& t : threads) t.join();
  // The older file goes first. Reading raw text, not parsed lines, keeps a damaged line visible.
  const std::string text = StoreTest::ReadFile(shared.path() + ".1") + StoreTest::ReadFile(shared.path());
  size_t lines = 0, start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
    ASSERT_TRUE(Kivra::Json::Parse(text.substr(start, end - start))) << text.substr(start, end - start);
  // The scan stops behind the last newline, so reaching the end of the text means the final line
  // was finished too.
  EXPECT_EQ(start, text.size()) << "no line cut short";
  EXPECT_GT(lines, 20u);
}

TEST_F(Services, EachEngineHasItsOwnServicesInTheDataFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before the variable changes, because the pointer may not survive setenv; afterwards the
  // pointer only tells whether it was set at all.
  const std::string saved = old ? old : "";
  // The fixture's engine is already running, yet its journal lands here: the data folder is looked
  // up when the services are first used.
  setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
  IAnalytics* first = &Host::Analytics();
  EXPECT_EQ(first, &Host::Analytics());
  first->Start([](bool) {});
  Frames(1);
  first->LogEvent("start_app");
  {
    Kivra::Engine restarted;  // a restart in the same process
    // While the second engine lives, the lookup gives its services, and the first engine's ready
    // state does not carry over.
    EXPECT_NE(&Host::Analytics(), first);
    EXPECT_FALSE(Host::Analytics().ready());
  }
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  auto lines = Journal::Read(dir / "tercet/journal.jsonl");
  // The start answer and one event, both from the first engine; asking the second for its state
  // wrote nothing.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].Find("name")->AsString(), "start_app");
}

TEST_F(Services, ReachabilityIsTheMachinesUnlessScripted) {
  DesktopReachability reach;
  // Taken before any script and compared again at the end, so the test holds on a machine with or
  // without a network.
  const Reachability machine = reach.Current();
  EXPECT_NE(machine, Reachability::Mobile);  // a desktop has no mobile network
  for (Reachability r : {Reachability::None, Reachability::Mobile, Reachability::WiFi}) {
    reach.Script(r);
    EXPECT_EQ(reach.Current(), r);
  }
  reach.Script(std::nullopt);
  EXPECT_EQ(reach.Current(), machine);
}
