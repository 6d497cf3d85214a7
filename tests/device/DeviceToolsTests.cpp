/*
 * Checks the device helpers by changing which Java classes the bridge can find, calling a helper,
 * then looking at its result, its exception, the log or the desktop's journal. The class registry
 * is reached through static calls and outlives a test, so classes taken away or replaced are
 * registered again, mostly by destructors, which also run when an assertion ends the test early.
 * Such guards are declared after the PlayerDevice and so put the classes back before it goes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Engine/App/App.h"
#include "Host/Desktop/Java/AndroidClasses.h"
#include "Host/Desktop/Java/PluginClasses.h"
#include "Host/Desktop/Journal.h"
#include "Host/Java/JavaBridge.h"
#include "Host/Preferences.h"
#include "device/AdvertisingId/GAIDHelper.h"
#include "device/NativePlugin/AndroidNativeHelpter.h"
#include "device/NativePlugin/DeviceUtilities.h"
#include "support/PlayerDevice.h"

using namespace Tarvo::Tools;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;

namespace {
// The device tools plugin, answering `id` and counting its calls.
struct ScriptedDeviceTools {
  // Read at call time through the captured `this`, so a test can change the answer after
  // registration. It starts empty, which is the answer the first part of the id test needs.
  std::string id;
  int calls = 0;
  ScriptedDeviceTools() {
    Host::JavaClassDef def;
    def.name = AndroidNativeHelpter::DeviceTools;
    def.staticMethods["getDeviceID"] = [this](const Host::JavaArgs& args) {
      ++calls;
      EXPECT_EQ(args.at(0).As<Host::JavaObject>().ClassName(), "android.app.Activity") << "the activity comes first";
      return Host::JavaValue(id);
    };
    Host::JavaBridge::RegisterClass(std::move(def));
  }
  // The handler above holds a pointer to this object, so the desktop's classes are registered
  // again before the object is gone.
  ~ScriptedDeviceTools() { Host::Desktop::RegisterPluginClasses(); }
};

// The desktop has these plugins; the failure paths need them gone for a while.
struct WithoutPlugins {
  explicit WithoutPlugins(std::initializer_list<const char*> classes) {
    for (const char* name : classes) Host::JavaBridge::UnregisterClass(name);
  }
  ~WithoutPlugins() { Host::Desktop::RegisterPluginClasses(); }
};
}  // namespace

TEST(DeviceTools, TheDeviceIdIsCachedAndAnEmptyAnswerGivesAStableGuid) {
  PlayerDevice device;
  ScriptedDeviceTools tools;
  Host::Preferences().SetString(Cache::SDK_USER_DEVICE_ID, "");
  const std::string id = DeviceTools::GetDevice();
  EXPECT_EQ(tools.calls, 1) << "an empty stored id counts as absent";
  ASSERT_EQ(id.size(), 36u);
  // Groups of 8-4-4-4-12 characters put the hyphens at 8, 13, 18 and 23: 32 digits and 4 hyphens
  // make 36.
  for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[i], '-');
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);

  // The plugin would still answer with an empty id here, so an equal id after the restart can come
  // from storage but not from a newly made guid.
  device.Restart();
  EXPECT_EQ(DeviceTools::GetDevice(), id);
  EXPECT_EQ(tools.calls, 1) << "a stored id needs no plugin call";

  Host::Preferences().DeleteKey(Cache::SDK_USER_DEVICE_ID);
  tools.id = "android-1234";
  EXPECT_EQ(DeviceTools::GetDevice(), "android-1234");
  EXPECT_EQ(Cache::GetCacheDeviceID(), "android-1234");
}

TEST(DeviceTools, AMissingPluginClassReachesTheCaller) {
  PlayerDevice device;
  WithoutPlugins missing{VibratorTools::VibratorToolsClass, AndroidNativeHelpter::NativeTools};
  EXPECT_THROW(VibratorTools::HasVibrator(), Host::JavaException);
  EXPECT_THROW(NativeTools::CopyTextToClipboard("x"), Host::JavaException);
}

TEST(DeviceTools, TheAdvertisingIdReaderAnswersLaterOrAtOnceWhenItCannotBeAsked) {
  PlayerDevice device;
  WithoutPlugins missing{GAIDHelper::ClassName};
  LogLines log;
  int answers = 0;
  // Starts with text so that a callback delivering nullopt can be told from one that never ran.
  std::optional<std::string> got = "unset";
  GAIDHelper::GetGAID([&](const std::optional<std::string>& gaid, bool limited) {
    ++answers;
    got = gaid;
    EXPECT_FALSE(limited);
  });
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(got, std::nullopt);
  EXPECT_EQ(log.Containing("调用 GAIDReader 出错: "), 1);
  GAIDHelper::GetGAID(nullptr);
  EXPECT_EQ(log.Containing("调用 GAIDReader 出错: "), 2) << "no callback: only the line";

  std::shared_ptr<Host::JavaProxy> pending;
  Host::JavaClassDef reader;
  reader.name = GAIDHelper::ClassName;
  reader.staticMethods["getGAID"] = [&](const Host::JavaArgs& args) {
    // Keeps the callback proxy, the second argument, so the test can answer after GetGAID has
    // returned.
    pending = args.at(1).As<std::shared_ptr<Host::JavaProxy>>();
    return Host::JavaValue();
  };
  Host::JavaBridge::RegisterClass(std::move(reader));
  GAIDHelper::GetGAID([&](const std::optional<std::string>& gaid, bool) { got = gaid; });
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->interfaceName(), "com.tarvo.gaid.helper.GAIDReader$ReaderCallback");
  pending->Invoke("onResult", {std::string("38400000-8cf0-11bd-b23e-10b96e40000d"), false});
  EXPECT_EQ(got, "38400000-8cf0-11bd-b23e-10b96e40000d");
  // The handler refers to the local `pending`, so the class goes before that variable does;
  // `missing` then registers the desktop's classes again.
  Host::JavaBridge::UnregisterClass(GAIDHelper::ClassName);
}

TEST(DeviceTools, FactsFallBackWhenAndroidCannotAnswer) {
  PlayerDevice device;
  EXPECT_GT(AppUtilities::GetAppVersionCode(), 0);
  EXPECT_FALSE(AppUtilities::GetAppVersionName().empty());
  EXPECT_EQ(DeviceUtilities::GetAndroidVersion(), 34) << "the desktop stands in for Android 14";
  EXPECT_EQ(DeviceUtilities::GetSystemFontScale(), -1);
  {
    WithoutPlugins missing{"android.app.ActivityManager$MemoryInfo"};
    // Both start at 1 so that zero proves the call wrote them; further down they start at 0 so
    // that a positive figure proves the same.
    int64_t total = 1, avail = 1;
    DeviceUtilities::GetMemoryInfo(total, avail);
    EXPECT_EQ(total, 0) << "no class to make";
    EXPECT_EQ(avail, 0);
  }
  // The guard registers the plugin classes again, while MemoryInfo belongs to the Android classes
  // registered here.
  Host::Android::RegisterAndroidClasses();
  int64_t total = 0, avail = 0;
  DeviceUtilities::GetMemoryInfo(total, avail);
  EXPECT_GT(total, 0) << "the service fills the info the caller made";
  EXPECT_GT(avail, 0);
  EXPECT_LE(avail, total);
}

TEST(DeviceTools, AVibrationPatternCrossesTheBridgeWhole) {
  PlayerDevice device;
  VibratorTools::Vibrator({0, 40, 60, 40}, {0, 255, 0, 128}, 1);
  const auto lines = Host::Desktop::Journal::Read(Host::Desktop::Journal::Running()->path());
  const Kivra::Value* pattern = nullptr;
  // There is no break, so the last matching entry wins. `pattern` points into `lines`, which has
  // to stay alive until the checks end.
  for (auto& line : lines)
    if (line.Find("service")->AsString() == "vibration" && line.Find("call")->AsString() == "pattern") pattern = &line;
  ASSERT_TRUE(pattern);
  auto list = [](const Kivra::Value& v) {
    std::vector<int64_t> out;
    for (auto& item : v.Items()) out.push_back(item.AsInt());
    return out;
  };
  EXPECT_EQ(list(*pattern->Find("timingsMs")), (std::vector<int64_t>{0, 40, 60, 40}));
  EXPECT_EQ(list(*pattern->Find("amplitudes")), (std::vector<int64_t>{0, 255, 0, 128}));
  EXPECT_EQ(pattern->Find("repeat")->AsInt(), 1);
  EXPECT_THROW(Host::JavaValue(std::vector<int32_t>{1}).As<std::vector<int64_t>>(), Host::JavaException)
      << "an int[] is no long[]";
}

TEST(DeviceTools, TheHighestRefreshRateOfTheDisplay) {
  // Rates are numerator and denominator: 60000/1001 is about 59.94 and gives 59. With an empty
  // mode list the first argument decides.
  EXPECT_EQ(DeviceUtilities::MaxFrameRate({60, 1}, {{60, 1}}), 60);
  EXPECT_EQ(DeviceUtilities::MaxFrameRate({60, 1}, {{60, 1}, {120, 1}, {90, 1}}), 120);
  EXPECT_EQ(DeviceUtilities::MaxFrameRate({60000, 1001}, {}), 59) << "truncated";

  EXPECT_EQ(DeviceUtilities::GetDeviceMaxFrameRate(), 60) << "no window yet";
  Kivra::AppSettings settings;
  settings.headless = true;
  // The highest rate sits in the middle, so taking the first or the last mode would fail.
  settings.headlessWindow.displayModes = {{1080, 1920, 60, 1}, {1080, 1920, 120, 1}, {1080, 1920, 90, 1}};
  auto app = Kivra::App::Create(settings, nullptr);
  ASSERT_TRUE(app);
  EXPECT_EQ(DeviceUtilities::GetDeviceMaxFrameRate(), 120) << "the window's display modes";
}

TEST(DeviceTools, FileDigestIsLowerCaseHexOrNothing) {
  PlayerDevice device;
  const std::string path = device.folder + "/abc.txt";
  {
    // The inner block closes the stream, so the bytes are written out before the digest is taken.
    std::ofstream out(path, std::ios::binary);
    out << "abc";
  }
  EXPECT_EQ(FileUtility::GetFileMD5(path), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(FileUtility::GetFileMD5(device.folder + "/none"), std::nullopt);
}
