/*
 * Calls the Java plugin classes by name, as game code would, and checks what they do to the host's
 * services. A call passes through the bridge to a plugin class and ends in the scheduled
 * notifications, the journal file or a listener's callback. The fixture supplies the current
 * engine, a fixed clock and the activity that the plugin calls take as an argument. Answers to
 * listeners wait for an engine step, so a test has to step before it looks for them.
 */
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Host/Desktop/Journal.h"
#include "Host/Java/JavaBridge.h"
#include "Host/Notifications.h"
#include "Host/Paths.h"
#include "Host/ScratchFolder.h"

using namespace Host;
using Kivra::DateTime;

namespace {

// The scratch folder comes first so that it exists before the engine starts and, since members are
// destroyed in reverse, outlasts it.
struct Plugins : ::testing::Test {
  ScratchFolder scratch;  // the data folder, and so the journal's
  Kivra::Engine engine;
  JavaObject activity;

  void SetUp() override {
    // 2026-03-01 10:00, in a zone at UTC.
    engine.clock.offsetSource = [](int64_t) { return 0; };
    const int64_t now = DateTime(2026, 3, 1, 10, 0, 0, 0, Kivra::DateTimeKind::Utc).ToUnixMilliseconds();
    // The wall clock stands still at this instant however many frames are stepped, so the expected
    // dates do not depend on the day the tests run.
    engine.clock.wallSource = [now] { return now; };
    activity = JavaClass(kEnginePlayerClass).GetStatic<JavaObject>("currentActivity");
  }
  // Reads the journal back from disk and keeps one service's lines in the order they were read.
  // Each line is taken to have a "service" member.
  std::vector<Kivra::Value> Journal(std::string_view service) {
    std::vector<Kivra::Value> out;
    for (auto& line : Desktop::Journal::Read(DataFolder() + "/journal.jsonl"))
      if (line.Find("service")->AsString() == service) out.push_back(line);
    return out;
  }
};

// Texts refer to their notification by its id. Notifications 1 and 3 have ordinary messages, while
// 2 has only a full-screen text; message 10 is the only one with a Chinese version. Those gaps are
// what the language and full-screen checks below rely on.
constexpr const char* kConfig = R"({
  "notifications": [
    {"id": 1, "hour": 12, "minute": 0, "loop": true, "supportFullScreen": false},
    {"id": 2, "hour": 20, "minute": 30, "loop": false, "supportFullScreen": true},
    {"id": 3, "hour": 11, "minute": 0, "loop": true, "supportFullScreen": false}],
  "messages": [
    {"notification": 1, "id": 10, "contents": [
      {"language": "English", "title": "Lunch break", "message": "One level?"},
      {"language": "Chinese", "title": "\u5348\u4f11", "message": "\u6765\u4e00\u5173?"}]},
    {"notification": 3, "id": 30, "contents": [{"language": "English", "title": "Morning", "message": "Hi"}]}],
  "fullscreen": [
    {"notification": 2, "id": 20, "contents": [{"language": "English", "title": "Tonight", "message": "A gift"}]}]
})";

}  // namespace

TEST_F(Plugins, TheNotificationPluginSchedulesFromItsConfiguration) {
  JavaClass pluginClass("com.tarvo.notification.KivraNotification");
  JavaObject plugin = pluginClass.CallStatic<JavaObject>("getInstance");
  // Installed at 9:30, quiet for two hours.
  plugin.Call("initNotification", activity, "20260301093000", 2, true, "English");
  plugin.Call("setNotificationConfig", activity, kConfig);
  EXPECT_TRUE(Notifications().Scheduled().empty()) << "nothing before the start";
  plugin.Call("startNotification", activity);

  auto shown = Notifications().Scheduled();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].at, DateTime(2026, 3, 1, 12, 0));
  EXPECT_TRUE(shown[0].daily);
  EXPECT_EQ(shown[0].title, "Lunch break");
  EXPECT_EQ(shown[1].at, DateTime(2026, 3, 1, 20, 30));
  EXPECT_TRUE(shown[1].fullScreen);
  EXPECT_EQ(shown[1].body, "A gift");
  EXPECT_EQ(shown[2].at, DateTime(2026, 3, 2, 11, 0)) << "11:00 today falls in the quiet hours";

  plugin.Call("updateLanguage", activity, "Chinese");
  // Fetched again because the earlier list is a copy; changing the language rewrites the texts of
  // what is already scheduled.
  shown = Notifications().Scheduled();
  EXPECT_EQ(shown[0].title, "\u5348\u4f11");
  EXPECT_EQ(shown[1].title, "Tonight") << "a language a message lacks falls back to its first";

  plugin.Call("updateShowAll", activity, false);
  shown = Notifications().Scheduled();
  ASSERT_EQ(shown.size(), 2u) << "without full-screen texts, the second has nothing to say";
  plugin.Call("updateEnable", activity, false);
  EXPECT_TRUE(Notifications().Scheduled().empty());

  plugin.Call("updateNotificationStyle", activity, 2);
  plugin.Call("updateActiveReturnRewardHour", activity, 2, 20);
  // Wrong arguments arrive as exceptions too: here the flag is missing, and in the next call the
  // activity is null.
  EXPECT_THROW(plugin.Call("updateEnable", activity), JavaException);
  EXPECT_THROW(plugin.Call("updateEnable", nullptr, true), JavaException) << "the activity comes first";
  auto settings = Journal("notifications");
  ASSERT_FALSE(settings.empty());
  // The last settings line must come from the reward-hour call, whose final argument was 20.
  EXPECT_EQ(settings.back().Find("hour")->AsInt(), 20);

  // The permission is the device's, as the player answered it.
  EXPECT_FALSE(pluginClass.CallStatic<bool>("checkHasNotificationPermission", activity));
  Notifications().RequestPermission([](bool) {});
  // The answer to the request takes effect on a frame, so the second check needs this step.
  engine.Step(1.0 / 60);
  EXPECT_TRUE(pluginClass.CallStatic<bool>("checkHasNotificationPermission", activity));
  EXPECT_EQ(pluginClass.CallStatic<std::string>("getFirebaseMessageToken", activity), "");
}

TEST_F(Plugins, TheToolsAnswerLikeThePlugins) {
  JavaClass vibrator("com.tarvo.kivra.tools.VibratorTools");
  EXPECT_TRUE(vibrator.CallStatic<bool>("hasVibrator", activity));
  vibrator.CallStatic("vibrator", activity, int64_t(40));
  auto buzz = Journal("vibration");
  ASSERT_EQ(buzz.size(), 1u);
  // A single buzz is journalled as a timing list, with the requested 40 ms as its second entry.
  EXPECT_EQ(buzz[0].Find("timingsMs")->Items()[1].AsInt(), 40);

  JavaClass device("com.tarvo.kivra.tools.DeviceTools");
  const auto id = device.CallStatic<std::string>("getDeviceID", activity);
  EXPECT_EQ(id.size(), 16u);
  // A second request must give the same id, not a newly made one.
  EXPECT_EQ(device.CallStatic<std::string>("getDeviceID", activity), id);
  EXPECT_EQ(device.CallStatic<std::string>("getGoogleAdvertisingID", activity), "00000000-0000-0000-0000-000000000000");

  JavaClass tools("com.tarvo.kivra.tools.NativeTools");
  tools.CallStatic("saveToClipboard", activity, "tester 4417");
  EXPECT_EQ(tools.CallStatic<std::string>("readClipboard", activity), "tester 4417");

  // Listeners hear back on a later frame, never inside the call.
  std::vector<std::string> heard;
  auto reader = std::make_shared<JavaProxy>("com.tarvo.gaid.helper.GAIDReader$ReaderCallback");
  reader->On("onResult", [&](const JavaArgs& a) {
    heard.push_back("gaid " + a[0].As<std::string>() + (a[1].As<bool>() ? " limited" : ""));
    return JavaValue();
  });
  JavaClass("com.tarvo.gaid.helper.GAIDReader").CallStatic("getGAID", activity, reader);
  auto observer = std::make_shared<JavaProxy>("com.tarvo.kivra.tools.callbacks.AppLifecycleObserver");
  // The step name is captured by value because the callbacks run after the loop, when the loop
  // variable no longer exists. The list they append to is captured by reference and outlives them.
  for (const char* step : {"onCreate", "onStart", "onResume"})
    observer->On(step, [&, step](const JavaArgs&) {
      heard.push_back(step);
      return JavaValue();
    });
  JavaClass("com.tarvo.kivra.tools.ProcessTools").CallStatic("addLifecycleObserver", activity, observer);
  auto saved = std::make_shared<JavaProxy>("com.tarvo.kivra.tools.share.ShareCallback");
  saved->On("onSaveImageCallback", [&](const JavaArgs& a) {
    heard.push_back(a[0].As<bool>() ? "saved" : "not saved");
    return JavaValue();
  });
  // The picture does not exist, and this failure reaches the caller through the callback, not as
  // an exception.
  JavaClass("com.tarvo.kivra.tools.KivraShareTools").CallStatic("saveImage", activity, "/no/such/picture.png", saved);
  EXPECT_TRUE(heard.empty());
  engine.Step(1.0 / 60);
  // One step delivers everything that was waiting, in the order the calls were made: the id, the
  // three lifecycle steps, then the failed save.
  EXPECT_EQ(heard, (std::vector<std::string>{"gaid 00000000-0000-0000-0000-000000000000 limited", "onCreate", "onStart",
                                             "onResume", "not saved"}));
  // The same method that answered above throws when the activity is left out.
  EXPECT_THROW(vibrator.CallStatic<bool>("hasVibrator"), JavaException);
}
