// The game's own Android plugins as the desktop provides them: the notification
// plugin, the vibrator, device, clipboard, share and lifecycle tools and the
// advertising-id reader. Each answers through the bridge like the plugin,
// and does its work through the host's own services, so what it does lands in
// the journal. Answers that the plugin gives through a listener come on a
// later frame.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"
#include "Host/Desktop/Java/PluginClasses.h"
#include "Host/Desktop/Journal.h"
#include "Host/Desktop/LaterFrames.h"
#include "Host/Java/JavaBridge.h"
#include "Host/Notifications.h"
#include "Host/Service.h"
#include "Host/Vibration.h"

namespace Host::Desktop {

namespace {

using Kivra::DateTime;
using Kivra::Value;

constexpr const char* kNotificationClass = "com.tarvo.notification.KivraNotification";
constexpr const char* kToolsPackage = "com.tarvo.kivra.tools.";
// What a phone answers when the player has limited ad tracking.
constexpr const char* kNoAdvertisingId = "00000000-0000-0000-0000-000000000000";

// The activity comes first in every plugin call; the rest as the method takes them.
void Need(const JavaArgs& args, size_t count, std::string_view method) {
  if (args.size() != count + 1 || args[0].IsNull())
    throw JavaException("java.lang.NoSuchMethodError: " + std::string(method) + " with " + std::to_string(args.size()) +
                        " arguments");
}

// The notification plugin's own state: what the game told it, from which it
// schedules the device's notifications.
struct NotificationPlugin {
  std::string installTime;  // "yyyyMMddHHmmss"
  int32_t skipHours = 0;
  bool enabled = false;
  bool started = false;
  bool showAll = true;
  std::string language = "English";
  Value config = Value::Object();

  // A message of `list` for notification `id`, in the language or else the
  // first one it has.
  static const Value* Message(const Value* list, int64_t id, const std::string& language) {
    if (!list || !list->IsArray()) return nullptr;
    for (auto& m : list->Items()) {
      const Value* n = m.Find("notification");
      const Value* contents = m.Find("contents");
      if (!n || n->AsInt() != id || !contents || !contents->IsArray() || contents->Items().empty()) continue;
      for (auto& c : contents->Items())
        if (const Value* l = c.Find("language"); l && l->AsString() == language) return &c;
      return &contents->Items().front();
    }
    return nullptr;
  }

  // Quiet for `skipHours` after the install, then at each hour and minute.
  void Reschedule() {
    INotifications& device = Service<INotifications>::Get();
    device.CancelAll();
    if (!started || !enabled) return;
    DateTime earliest = DateTime::Now();
    if (auto installed = DateTime::ParseExact(installTime, "yyyyMMddHHmmss"))
      earliest = std::max(earliest, installed->AddHours(skipHours));
    const Value* list = config.Find("notifications");
    if (!list || !list->IsArray()) return;
    for (auto& info : list->Items()) {
      LocalNotification n;
      n.id = int32_t(info.Find("id") ? info.Find("id")->AsInt() : 0);
      const int hour = int(info.Find("hour") ? info.Find("hour")->AsInt() : 0);
      const int minute = int(info.Find("minute") ? info.Find("minute")->AsInt() : 0);
      n.daily = info.Find("loop") && info.Find("loop")->AsBool();
      n.fullScreen = showAll && info.Find("supportFullScreen") && info.Find("supportFullScreen")->AsBool();
      const Value* text = Message(config.Find(n.fullScreen ? "fullscreen" : "messages"), n.id, language);
      if (!text && n.fullScreen) text = Message(config.Find("messages"), n.id, language);
      if (!text) continue;  // nothing to say
      n.title = text->Find("title") ? text->Find("title")->AsString() : "";
      n.body = text->Find("message") ? text->Find("message")->AsString() : "";
      n.at = earliest.Date().AddHours(hour).AddMinutes(minute);
      while (n.at <= earliest) n.at = n.at.AddDays(1);
      device.Schedule(n);
    }
  }
};

// Per engine, so a restarted app starts with a fresh plugin.
struct PluginState {
  LaterFrames later;
  NotificationPlugin notifications;
  static std::shared_ptr<PluginState> MakePlatform() { return std::make_shared<PluginState>(); }
  static PluginState& Running() { return Service<PluginState>::Get(); }
};

void Note(std::string_view service, std::string_view call, Value fields = Value::Object()) {
  Journal::Running()->Append(service, call, fields);
}

// A stable id for this machine that reveals nothing of it.
std::string DeviceId() {
  std::ifstream in("/etc/machine-id");
  std::string seed;
  std::getline(in, seed);
  uint64_t h = 1469598103934665603ull;
  for (char c : "tercet:" + seed) h = (h ^ uint8_t(c)) * 1099511628211ull;
  return fmt::format("{:016x}", h);
}

struct Clipboard {
  std::mutex lock;
  std::string text;
};
Clipboard& TheClipboard() {
  static Clipboard c;
  return c;
}

JavaClassDef NotificationClass() {
  JavaClassDef def;
  def.name = kNotificationClass;
  auto plugin = [] { return &PluginState::Running().notifications; };
  def.staticMethods["getInstance"] = [plugin](const JavaArgs&) -> JavaValue {
    auto instance = std::make_shared<ScriptedInstance>(kNotificationClass);
    instance
        ->On("initNotification",
             [plugin](const JavaArgs& a) {
               Need(a, 4, "initNotification");
               NotificationPlugin& p = *plugin();
               p.installTime = a[1].As<std::string>();
               p.skipHours = a[2].As<int32_t>();
               p.enabled = a[3].As<bool>();
               p.language = a[4].As<std::string>();
               return JavaValue();
             })
        .On("startNotification",
            [plugin](const JavaArgs& a) {
              Need(a, 0, "startNotification");
              plugin()->started = true;
              plugin()->Reschedule();
              return JavaValue();
            })
        .On("updateEnable",
            [plugin](const JavaArgs& a) {
              Need(a, 1, "updateEnable");
              plugin()->enabled = a[1].As<bool>();
              plugin()->Reschedule();
              return JavaValue();
            })
        .On("setNotificationConfig",
            [plugin](const JavaArgs& a) {
              Need(a, 1, "setNotificationConfig");
              std::string error;
              auto config = Kivra::Json::Parse(a[1].As<std::string>(), &error);
              if (!config || !config->IsObject()) {
                Kivra::Log::Warningf("notifications: the configuration is not a JSON object ({}); the last one stays",
                                     error);
                return JavaValue();
              }
              plugin()->config = std::move(*config);
              plugin()->Reschedule();
              return JavaValue();
            })
        .On("skipNotification",
            [](const JavaArgs& a) {
              Need(a, 1, "skipNotification");
              Service<INotifications>::Get().Cancel(a[1].As<int32_t>());
              return JavaValue();
            })
        .On("updateLanguage",
            [plugin](const JavaArgs& a) {
              Need(a, 1, "updateLanguage");
              plugin()->language = a[1].As<std::string>();
              plugin()->Reschedule();
              return JavaValue();
            })
        .On("updateShowAll",
            [plugin](const JavaArgs& a) {
              Need(a, 1, "updateShowAll");
              plugin()->showAll = a[1].As<bool>();
              plugin()->Reschedule();
              return JavaValue();
            })
        .On("updateActiveTime",
            [](const JavaArgs& a) {
              Need(a, 0, "updateActiveTime");
              Note("notifications", "active");
              return JavaValue();
            })
        .On("cleanNotifications",
            [](const JavaArgs& a) {
              Need(a, 0, "cleanNotifications");
              Service<INotifications>::Get().CancelAll();
              return JavaValue();
            })
        .On("logAppLaunch", [](const JavaArgs& a) {
          Need(a, 0, "logAppLaunch");
          Note("notifications", "launch");
          return JavaValue();
        });
    // Settings the plugin only keeps: recorded, so a test can see them arrive.
    for (auto [method, names] : {std::pair<const char*, std::vector<const char*>>{"updateNotificationStyle", {"style"}},
                                 {"updateActiveReturnRewardHour", {"testGroup", "hour"}},
                                 {"updateUSPushTestGroup", {"group"}}})
      instance->On(method, [method, names](const JavaArgs& a) {
        Need(a, names.size(), method);
        Value v = Value::Object();
        v["method"] = method;
        for (size_t i = 0; i < names.size(); ++i) v[names[i]] = a[i + 1].As<int32_t>();
        Note("notifications", "setting", v);
        return JavaValue();
      });
    return std::shared_ptr<JavaInstance>(instance);
  };

  def.staticMethods["updateHasPopup"] = [](const JavaArgs& a) {
    Need(a, 1, "updateHasPopup");
    return JavaValue();
  };
  def.staticMethods["isPermissionPermanentlyDenied"] = [](const JavaArgs& a) {
    Need(a, 1, "isPermissionPermanentlyDenied");
    return JavaValue(false);
  };
  def.staticMethods["hasOverlayPermission"] = [](const JavaArgs& a) {
    Need(a, 0, "hasOverlayPermission");
    return JavaValue(Service<INotifications>::Get().HasOverlayPermission());
  };
  def.staticMethods["openOverlayPermissionSettings"] = [](const JavaArgs& a) {
    Need(a, 1, "openOverlayPermissionSettings");
    Service<INotifications>::Get().OpenOverlaySettings(a[1].As<bool>());
    return JavaValue();
  };
  def.staticMethods["openSettings"] = [](const JavaArgs& a) {
    Need(a, 1, "openSettings");
    Service<INotifications>::Get().OpenSettingsPage(a[1].As<bool>());
    return JavaValue();
  };
  def.staticMethods["checkHasNotificationPermission"] = [](const JavaArgs& a) {
    Need(a, 0, "checkHasNotificationPermission");
    return JavaValue(Service<INotifications>::Get().HasPermission());
  };
  def.staticMethods["shouldShowRequestPermissionRationale"] = [](const JavaArgs& a) {
    Need(a, 0, "shouldShowRequestPermissionRationale");
    return JavaValue(Service<INotifications>::Get().ShouldShowRationale());
  };
  def.staticMethods["getFirebaseMessageToken"] = [](const JavaArgs& a) {
    Need(a, 0, "getFirebaseMessageToken");
    return JavaValue(Service<INotifications>::Get().PushToken());
  };
  return def;
}

JavaClassDef VibratorClass() {
  JavaClassDef def;
  def.name = std::string(kToolsPackage) + "VibratorTools";
  def.staticMethods["hasVibrator"] = [](const JavaArgs& a) {
    Need(a, 0, "hasVibrator");
    return JavaValue(Service<IVibration>::Get().HasVibrator());
  };
  def.staticMethods["hasAmplitudeControl"] = [](const JavaArgs& a) {
    Need(a, 0, "hasAmplitudeControl");
    return JavaValue(Service<IVibration>::Get().HasAmplitudeControl());
  };
  def.staticMethods["cancel"] = [](const JavaArgs& a) {
    Need(a, 0, "cancel");
    Service<IVibration>::Get().Cancel();
    return JavaValue();
  };
  // Two overloads: (long milliseconds) and (long[] timings, int[] amplitudes, int repeat).
  def.staticMethods["vibrator"] = [](const JavaArgs& a) {
    if (a.size() == 4) {
      Need(a, 3, "vibrator");
      Service<IVibration>::Get().PlayPattern(a[1].As<std::vector<int64_t>>(), a[2].As<std::vector<int32_t>>(),
                                             a[3].As<int32_t>());
      return JavaValue();
    }
    Need(a, 1, "vibrator");
    Service<IVibration>::Get().PlayPattern({0, a[1].As<int64_t>()}, {0, -1}, -1);
    return JavaValue();
  };
  return def;
}

JavaClassDef DeviceToolsClass() {
  JavaClassDef def;
  def.name = std::string(kToolsPackage) + "DeviceTools";
  def.staticMethods["getDeviceID"] = [](const JavaArgs& a) {
    Need(a, 0, "getDeviceID");
    return JavaValue(DeviceId());
  };
  def.staticMethods["getGoogleAdvertisingID"] = [](const JavaArgs& a) {
    Need(a, 0, "getGoogleAdvertisingID");
    return JavaValue(kNoAdvertisingId);
  };
  return def;
}

JavaClassDef NativeToolsClass() {
  JavaClassDef def;
  def.name = std::string(kToolsPackage) + "NativeTools";
  def.staticMethods["readClipboard"] = [](const JavaArgs& a) {
    Need(a, 0, "readClipboard");
    std::lock_guard guard(TheClipboard().lock);
    return JavaValue(TheClipboard().text);
  };
  def.staticMethods["saveToClipboard"] = [](const JavaArgs& a) {
    Need(a, 1, "saveToClipboard");
    std::lock_guard guard(TheClipboard().lock);
    TheClipboard().text = a[1].As<std::string>();
    return JavaValue();
  };
  return def;
}

JavaClassDef ShareToolsClass() {
  JavaClassDef def;
  def.name = std::string(kToolsPackage) + "KivraShareTools";
  auto share = [](const char* method, std::vector<const char*> names, bool answers) {
    return [method, names, answers](const JavaArgs& a) -> JavaValue {
      Need(a, names.size(), method);
      Value v = Value::Object();
      v["method"] = method;
      for (size_t i = 0; i < names.size(); ++i) v[names[i]] = a[i + 1].As<std::string>();
      Note("share", "share", v);
      return answers ? JavaValue(true) : JavaValue();
    };
  };
  def.staticMethods["shareToApp"] = share("shareToApp", {"package", "message"}, true);
  def.staticMethods["shareImageToApp"] = share("shareImageToApp", {"package", "message", "path"}, true);
  def.staticMethods["shareToEmail"] = share("shareToEmail", {"content"}, false);
  def.staticMethods["shareToSMS"] = share("shareToSMS", {"content"}, false);
  def.staticMethods["saveImage"] = [](const JavaArgs& a) -> JavaValue {
    if (a.size() != 2 && a.size() != 3) Need(a, 1, "saveImage");
    const std::string path = a[1].As<std::string>();
    std::error_code ec;
    const bool saved = std::filesystem::is_regular_file(path, ec);
    Value v = Value::Object();
    v["path"] = path;
    v["saved"] = saved;
    Note("share", "save_image", v);
    if (a.size() == 3 && !a[2].IsNull()) {
      auto listener = a[2].As<std::shared_ptr<JavaProxy>>();
      PluginState::Running().later.After(1, [listener, saved] { listener->Invoke("onSaveImageCallback", {saved}); });
    }
    return JavaValue();
  };
  return def;
}

JavaClassDef ProcessToolsClass() {
  JavaClassDef def;
  def.name = std::string(kToolsPackage) + "ProcessTools";
  // The process is already up: the observer hears it come to the front.
  def.staticMethods["addLifecycleObserver"] = [](const JavaArgs& a) {
    Need(a, 1, "addLifecycleObserver");
    auto observer = a[1].As<std::shared_ptr<JavaProxy>>();
    const JavaValue& owner = a[0];
    PluginState::Running().later.After(1, [observer, owner] {
      for (const char* step : {"onCreate", "onStart", "onResume"}) observer->Invoke(step, {owner});
    });
    return JavaValue();
  };
  return def;
}

JavaClassDef AdvertisingIdClass() {
  JavaClassDef def;
  def.name = "com.tarvo.gaid.helper.GAIDReader";
  def.staticMethods["getGAID"] = [](const JavaArgs& a) {
    Need(a, 1, "getGAID");
    auto listener = a[1].As<std::shared_ptr<JavaProxy>>();
    PluginState::Running().later.After(1, [listener] { listener->Invoke("onResult", {kNoAdvertisingId, true}); });
    return JavaValue();
  };
  return def;
}

const bool registered = (RegisterPluginClasses(), true);

}  // namespace

void RegisterPluginClasses() {
  for (auto make : {NotificationClass, VibratorClass, DeviceToolsClass, NativeToolsClass, ShareToolsClass,
                    ProcessToolsClass, AdvertisingIdClass})
    JavaBridge::RegisterClass(make());
}

}  // namespace Host::Desktop
