// The analytics router and its three adapters over the desktop's services,
// read back from the journal those services keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/SaveData.h"
#include "Host/Desktop/Journal.h"
#include "Host/Desktop/Services/AnalyticsServices.h"
#include "Host/Preferences.h"
#include "SdkAdapter/EventReports/AdjustAdapter.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "SdkAdapter/EventReports/FirebaseEventAdapter.h"
#include "SdkAdapter/Firebase/FirebaseMgr.h"
#include "support/PlayerDevice.h"

using namespace SdkAdapter;
using Kivra::Value;
using MainGame::EventHelper;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;

namespace {

// The masking test searches the log for the Adjust entry's appId, so that text must not occur in
// log lines for any other reason.
constexpr const char* kAllThree = R"([
  {"enable": true, "platformName": "Firebase", "appId": "fb-app"},
  {"enable": true, "platformName": "Facebook", "appId": "meta-app"},
  {"enable": true, "platformName": "Adjust", "appId": "secrettoken"}])";

// Reads the file again on every call and keeps the matching lines in the order written. The
// journal goes on across a restart of the device, so lines from an earlier run are included.
std::vector<Value> Journal(std::string_view service, std::string_view call = "event") {
  std::vector<Value> out;
  for (auto& line : Host::Desktop::Journal::Read(Host::Desktop::Journal::Running()->path()))
    if (line.Find("service")->AsString() == service && line.Find("call")->AsString() == call) out.push_back(line);
  return out;
}

std::vector<std::string> AnalyticsNames() {
  std::vector<std::string> names;
  for (auto& l : Journal("analytics")) names.push_back(l.Find("name")->AsString());
  return names;
}

// Returns the parameters of the first event with this name, or null if there is none. The lines
// are held in a static list so that the pointer outlives the call, but the next call to Event
// replaces them: finish with one result before asking for another.
const Value* Event(std::string_view name) {
  static std::vector<Value> lines;
  lines = Journal("analytics");
  for (auto& l : lines)
    if (l.Find("name")->AsString() == name) return l.Find("params");
  return nullptr;
}

// The router over a table, analytics made ready.
void StartRouter(PlayerDevice& device, const char* table) {
  // The table goes in first so the adapters exist when analytics becomes ready. Readiness comes
  // some frames after Init, hence the steps.
  EventReportMgr::S().InitFromText(std::string(table));
  FirebaseMgr::S().Init();
  device.Step(4);
}

}  // namespace

TEST(EventRouter, TheTableDecidesWhichServicesHearOfWhat) {
  struct Case {
    const char* what;
    const char* table;
    // Whether each service hears anything, also used as the expected number of lines: true stands
    // for one and false for none.
    bool gameEvent, appEvent, token;
  } cases[] = {
      {"all three", kAllThree, true, true, true},
      {"analytics off", R"([{"enable": false, "platformName": "Firebase", "appId": "a"},
          {"enable": true, "platformName": "Facebook", "appId": "b"},
          {"enable": true, "platformName": "Adjust", "appId": "c"}])",
       false, true, true},
      {"an All entry makes nothing", R"([{"enable": true, "platformName": "All", "appId": "x"}])", false, false, false},
      {"by value", R"([{"enable": true, "platformName": "2", "appId": "x"}])", false, true, false},
  };
  // In the last row the platform is written as "2" and turns on app events alone, so a table may
  // give the number of a platform in place of its name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new device per case keeps the journal to that case's own lines.
    PlayerDevice device;
    StartRouter(device, c.table);
    EventHelper::LogEvent("Game_Thing");
    // The token makes this the report that the attribution service hears; the plain LogEvent above
    // leaves no line there.
    EventHelper::LogIncreaseEvent("Pass_Level_5", "tok123");
    device.Step(2);
    auto names = AnalyticsNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Game_Thing"), c.gameEvent);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Pass_Level_5"), c.gameEvent);
    EXPECT_EQ(Journal("app_events").size(), size_t(c.appEvent));
    EXPECT_EQ(Journal("attribution").size(), size_t(c.token));
    // With analytics off there is no such event and Event gives null, so the check is made just
    // where one was written.
    if (c.gameEvent) {
      // A conversion event goes bare, without even the common parameters.
      EXPECT_TRUE(Event("Pass_Level_5")->Members().empty());
    }
  }
}

TEST(EventRouter, TheFirstEnabledEntryOfAServiceWinsAndAnUnreadableTableDropsEverything) {
  {
    // The inner block ends this device and its log before the second pair is built.
    PlayerDevice device;
    LogLines log;
    StartRouter(device, R"([{"enable": false, "platformName": "Firebase", "appId": "off"},
        {"enable": true, "platformName": "Firebase", "appId": "first"},
        {"enable": true, "platformName": "Firebase", "appId": "second"}])");
    // The disabled entry is passed over, the first enabled one is taken, and the other enabled one
    // is not even mentioned in the log.
    EXPECT_EQ(log.Containing("init Firebase:first"), 1);
    EXPECT_EQ(log.Containing("second"), 0);
  }
  PlayerDevice device;
  LogLines log;
  StartRouter(device, "[{oops");
  // The broken table is reported as one error. Events sent afterwards are dropped without a crash,
  // even though analytics itself is ready.
  EXPECT_EQ(log.Count(Kivra::LogLevel::Error, "config is null"), 1);
  EventHelper::LogEvent("Game_Thing");
  device.Step(2);
  EXPECT_TRUE(AnalyticsNames().empty());
}

TEST(EventRouter, EventsBeforeReadinessReplayByKindAndOneReportedAtReadinessGoesFirst) {
  PlayerDevice device;
  // Analytics is not started yet, so the reports below have to wait in the router.
  EventReportMgr::S().InitFromText(std::string(kAllThree));
  device.Step(3);
  EventHelper::LogEvent("map_first");
  EventReportMgr::S().ReportEvent("name_second");
  EventReportMgr::S().ReportEvent("int_third", "n", int32_t(5));
  EventReportMgr::S().ReportEvent("text_fourth", "s", std::string_view("v"));
  EventReportMgr::S().ReportEvent("double_fifth", "d", 2.5);
  // Set before Init so that it runs at the moment of readiness, ahead of the waiting events.
  FirebaseMgr::S().OnFirebaseInitialized = [] { EventReportMgr::S().ReportEvent("at_readiness"); };
  FirebaseMgr::S().Init();
  // Init by itself sends nothing; the queue empties in the frames that follow.
  EXPECT_TRUE(AnalyticsNames().empty());
  device.Step(3);

  std::vector<std::string> names = AnalyticsNames();
  // The attribution adapter's own reports ride along; they are checked elsewhere.
  std::erase_if(names, [](const std::string& n) { return n == "AdjustID" || n.ends_with("_G") || n.ends_with("_H"); });
  // Waiting events come out by kind of parameter, not by time: bare names, texts, whole numbers,
  // doubles, then maps. So map_first, reported before all the others, arrives last.
  EXPECT_EQ(names, (std::vector<std::string>{"at_readiness", "name_second", "text_fourth", "int_third", "double_fifth",
                                             "map_first"}));
  EXPECT_TRUE(Event("int_third")->Find("n")->IsInt());
  EXPECT_EQ(Event("double_fifth")->Find("d")->AsDouble(), 2.5);
  // LogEvent added the common parameters, among them the level, which is 1 on a new install.
  EXPECT_EQ(Event("map_first")->Find("level")->AsInt(), 1);
}

TEST(EventRouter, ParametersReachAnalyticsTyped) {
  PlayerDevice device;
  LogLines log;
  StartRouter(device, kAllThree);
  MainGame::EventParamMap args;
  // A clash on purpose: the common level, 1 here, has to win over the caller's 99. The "maybe"
  // given for noads meets the same fate and becomes "no".
  args["level"] = Value(99);
  // A float without a fraction arrives as a whole number, while 2.5 stays a double.
  args["whole"] = Value(2.0f);
  args["half"] = Value(2.5f);
  args["none"] = Value();
  args["flag"] = Value(true);
  args["noads"] = Value("maybe");
  EventHelper::LogEvent("typed", args);
  // The bool leaves no trace in what is sent: both calls write the same name with just the common
  // parameters.
  EventHelper::LogEvent("same_either_way", true);
  EventHelper::LogEvent("same_either_way", false);
  device.Step(1);

  const Value* p = Event("typed");
  ASSERT_TRUE(p);
  std::vector<std::string> keys;
  for (auto& [k, _] : p->Members()) keys.push_back(k);
  // level and noads keep the places the caller gave them though their values change; reward and
  // buy are missing from the caller's map and go to the end, making eight keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "whole", "half", "none", "flag", "noads", "reward", "buy"}))
      << "common keys take their places over the caller's and the new ones follow";
  EXPECT_EQ(p->Find("level")->AsInt(), 1);
  EXPECT_TRUE(p->Find("whole")->IsInt());
  EXPECT_EQ(p->Find("half")->AsDouble(), 2.5);
  EXPECT_TRUE(p->Find("none")->IsNull());
  EXPECT_TRUE(p->Find("flag")->IsNull()) << "a bool goes as an empty text";
  EXPECT_EQ(log.Count(Kivra::LogLevel::Error, "firebase event args error:flag"), 1);
  EXPECT_EQ(p->Find("noads")->AsString(), "no");
  EXPECT_TRUE(p->Find("buy")->IsInt()) << "no purchase yet: a whole 0";
  auto names = AnalyticsNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "same_either_way"), 2);
  // The four are the common parameters: level, noads, reward and buy.
  EXPECT_EQ(Event("same_either_way")->Members().size(), 4u);
}

TEST(EventRouter, AQueuedMapIsTheCallersAtTheTimeOfTheReport) {
  PlayerDevice device;
  EventReportMgr::S().InitFromText(std::string(kAllThree));
  MainGame::EventParamMap args;
  args["n"] = Value(1);
  EventReportMgr::S().ReportEvent("early", args);
  // Changed after the report but before anything is sent. The event still carries 1, so the queue
  // must hold its own copy of the map.
  args["n"] = Value(2);
  FirebaseMgr::S().Init();
  device.Step(3);
  EXPECT_EQ(Event("early")->Find("n")->AsInt(), 1);
}

TEST(EventRouter, AnEventFlaggedOnceIsSentOnceEvenAcrossRuns) {
  PlayerDevice device;
  StartRouter(device, kAllThree);
  // The last argument marks the event as once only; the second call in the same run is already
  // ignored.
  EventReportMgr::S().ReportEvent("once", EventPlatform::Firebase, true);
  EventReportMgr::S().ReportEvent("once", EventPlatform::Firebase, true);
  EventReportMgr::S().ReportEvent("once_all", EventPlatform::All, true);
  device.Step(1);
  // The mark is kept in the preferences under the platform's name, an underscore and the event's
  // name, which is how it outlasts a restart.
  EXPECT_EQ(Host::Preferences().GetInt("All_once_all"), 1);
  device.Restart();
  // The restarted app has to be given its table again, or the repeated report would prove nothing
  // about the stored mark.
  StartRouter(device, kAllThree);
  EventReportMgr::S().ReportEvent("once", EventPlatform::Firebase, true);
  device.Step(1);
  auto names = AnalyticsNames();
  // The journal spans both runs, so one line means that the second run added none.
  EXPECT_EQ(std::count(names.begin(), names.end(), "once"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "once_all"), 1);
}

TEST(AttributionAdapter, MasksItsTokenReportsTheAttributionAndFollowsADeepLink) {
  PlayerDevice device;
  LogLines log;
  // The placeholder is a single space, not an empty text.
  EXPECT_EQ(AdjustAdapter::GetAdjustID(), " ") << "before the service answered an id";
  StartRouter(device, kAllThree);
  device.Step(3);
  // The log is captured from before the router starts, so the adapter's own start line is covered.
  // The journal entry has to show the same masked form.
  EXPECT_EQ(log.Containing("secrettoken"), 0);
  EXPECT_EQ(log.Containing("init Adjust:se******"), 1);
  EXPECT_EQ(Journal("attribution", "start")[0].Find("appToken")->AsString(), "se******");

  auto names = AnalyticsNames();
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto& n) { return n.ends_with("_G"); }), 10)
      << "no cost amount: ten fields";
  const Value* network = Event("network_G");
  ASSERT_TRUE(network);
  EXPECT_EQ(network->Find("data")->AsString(), "Organic");
  EXPECT_TRUE(Event("campaign_G")->Find("data")->IsNull()) << "a field the service left empty";
  EXPECT_EQ(AdjustAdapter::GetAdjustID().size(), 36u);

  // The router hands out adapters by their common type, and the deep-link callback belongs to this
  // one.
  auto* adjust = dynamic_cast<AdjustAdapter*>(EventReportMgr::S().GetEventReportAdapter(EventPlatform::Adjust));
  ASSERT_TRUE(adjust);
  adjust->OnDeferredDeeplinkCallback("tercet://open?skin=Mahjong");
  EXPECT_EQ(MainGame::SaveData::UserSkin(), 0) << "the word is matched with its case";
  adjust->OnDeferredDeeplinkCallback("tercet://open?skin=mahjong");
  // Following the link does two things: it stores the skin and reports Tile_Skin_Level with the
  // current level.
  EXPECT_EQ(MainGame::SaveData::UserSkin(), 1);
  device.Step(1);
  ASSERT_TRUE(Event("Tile_Skin_Level"));
  EXPECT_EQ(Event("Tile_Skin_Level")->Find("level")->AsInt(), 1);
}

TEST(AppEventsAdapter, IsActivatedAtStartAndAgainOnEveryReturnToTheFront) {
  PlayerDevice device;
  StartRouter(device, kAllThree);
  EXPECT_EQ(Journal("app_events", "activate").size(), 1u);
  // Going to the background adds no activation; the count rises from 1 to 2 on the return.
  device.engine->SetPaused(true);
  device.Step(1);
  EXPECT_EQ(Journal("app_events", "activate").size(), 1u);
  device.engine->SetPaused(false);
  device.Step(1);
  EXPECT_EQ(Journal("app_events", "activate").size(), 2u);
  EventReportMgr::S().ReportEvent("with_args", "k", int32_t(1), EventPlatform::Facebook);
  EventHelper::LogFacebookEvent("bare");
  device.Step(1);
  // Journal picks lines whose call is "event" by default, so the two activations are not counted
  // here. The report with a parameter was dropped and the bare name went through.
  auto events = Journal("app_events");
  ASSERT_EQ(events.size(), 1u) << "app events take names only";
  EXPECT_EQ(events[0].Find("name")->AsString(), "bare");
}
