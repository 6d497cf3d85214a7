#include "device/NativePlugin/AndroidNativeHelpter.h"

#include "device/NativePlugin/RuntimePermissions.h"

namespace Tarvo::Tools {

namespace {
// A plugin call: the activity first, then the arguments; the fallback without an activity.
template <class R, class... A>
R PluginCall(const char* className, const char* method, R fallback, A&&... args) {
  Host::JavaClass cls = AndroidNativeHelpter::InitAndroidJavaClass(className);
  Host::JavaObject activity = AndroidNativeHelpter::GetKivraContext();
  if (!activity) return fallback;
  return cls.CallStatic<R>(method, activity, std::forward<A>(args)...);
}
template <class... A>
void PluginCallVoid(const char* className, const char* method, A&&... args) {
  Host::JavaClass cls = AndroidNativeHelpter::InitAndroidJavaClass(className);
  Host::JavaObject activity = AndroidNativeHelpter::GetKivraContext();
  if (!activity) return;
  cls.CallStatic(method, activity, std::forward<A>(args)...);
}
std::optional<std::string> PluginText(const char* className, const char* method) {
  Host::JavaClass cls = AndroidNativeHelpter::InitAndroidJavaClass(className);
  Host::JavaObject activity = AndroidNativeHelpter::GetKivraContext();
  if (!activity) return std::nullopt;
  Host::JavaValue v = cls.CallStaticValue(method, {activity});
  if (v.IsNull()) return std::nullopt;
  return v.As<std::string>();
}
}  // namespace

AppLifecycleObserver::AppLifecycleObserver() : Host::JavaProxy(ClassName) {
  auto forward = [this](std::function<void()> AppLifecycleObserver::* action) {
    return [this, action](const Host::JavaArgs&) {
      if (this->*action) (this->*action)();
      return Host::JavaValue();
    };
  };
  On("onCreate", forward(&AppLifecycleObserver::OnCreate));
  On("onStart", forward(&AppLifecycleObserver::OnStart));
  On("onResume", forward(&AppLifecycleObserver::OnResume));
  On("onPause", forward(&AppLifecycleObserver::OnPause));
  On("onStop", forward(&AppLifecycleObserver::OnStop));
  On("onDestroy", forward(&AppLifecycleObserver::OnDestroy));
}

AndroidSaveImageCallback::AndroidSaveImageCallback(std::function<void(bool)> cb)
    : Host::JavaProxy(InterfaceName), callback(std::move(cb)) {
  On("onSaveImageCallback", [this](const Host::JavaArgs& args) {
    if (callback) callback(!args.empty() && args[0].As<bool>());
    return Host::JavaValue();
  });
}

Host::JavaObject AndroidNativeHelpter::GetKivraContext() {
  try {
    return Host::JavaClass(Host::kEnginePlayerClass).GetStatic<Host::JavaObject>("currentActivity");
  } catch (const Host::JavaException&) {
    return {};
  }
}

std::optional<std::string> AndroidNativeHelpter::getDeviceID() { return PluginText(DeviceTools, "getDeviceID"); }
std::optional<std::string> AndroidNativeHelpter::getGoogleAdvertisingID() {
  return PluginText(DeviceTools, "getGoogleAdvertisingID");
}
std::optional<std::string> AndroidNativeHelpter::readClipboard() { return PluginText(NativeTools, "readClipboard"); }
void AndroidNativeHelpter::saveToClipboard(std::string_view content) {
  PluginCallVoid(NativeTools, "saveToClipboard", content);
}
bool AndroidNativeHelpter::ShareToApp(std::string_view packageName, std::string_view message) {
  return PluginCall<bool>(KivraShareTools, "shareToApp", false, packageName, message);
}
bool AndroidNativeHelpter::ShareImageToApp(std::string_view packageName, std::string_view message,
                                           std::string_view path) {
  return PluginCall<bool>(KivraShareTools, "shareImageToApp", false, packageName, message, path);
}
void AndroidNativeHelpter::ShareToEmail(std::string_view content) {
  PluginCallVoid(KivraShareTools, "shareToEmail", content);
}
void AndroidNativeHelpter::ShareToSMS(std::string_view content) {
  PluginCallVoid(KivraShareTools, "shareToSMS", content);
}
void AndroidNativeHelpter::SaveImage(std::string_view path) { PluginCallVoid(KivraShareTools, "saveImage", path); }
void AndroidNativeHelpter::SaveImage(std::string_view path, std::function<void(bool)> callback) {
  std::shared_ptr<Host::JavaProxy> proxy = std::make_shared<AndroidSaveImageCallback>(std::move(callback));
  PluginCallVoid(KivraShareTools, "saveImage", path, proxy);
}
void AndroidNativeHelpter::AddLifecycleObserver(std::shared_ptr<AppLifecycleObserver> observer) {
  std::shared_ptr<Host::JavaProxy> proxy = std::move(observer);
  PluginCallVoid(ProcessTools, "addLifecycleObserver", proxy);
}

bool VibratorTools::HasVibrator() { return PluginCall<bool>(VibratorToolsClass, "hasVibrator", false); }
bool VibratorTools::HasAmplitudeControl() { return PluginCall<bool>(VibratorToolsClass, "hasAmplitudeControl", false); }
void VibratorTools::CancelVibrator() { PluginCallVoid(VibratorToolsClass, "cancel"); }
void VibratorTools::Vibrator(int64_t milliseconds) { PluginCallVoid(VibratorToolsClass, "vibrator", milliseconds); }
void VibratorTools::Vibrator(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes,
                             int32_t repeat) {
  PluginCallVoid(VibratorToolsClass, "vibrator", timings, amplitudes, repeat);
}

void AndroidPermissionChecker::CheckPermission(const std::vector<std::string>& permissions,
                                               std::function<void(const std::string&, bool)> callback) {
  PermissionCallback = std::move(callback);
  std::vector<std::string> request;
  for (const auto& p : permissions) {
    if (RuntimePermissions::HasUserAuthorizedPermission(p)) {
      if (PermissionCallback) PermissionCallback(p, true);
    } else {
      request.push_back(p);
    }
  }
  auto answer = PermissionCallback;
  RuntimePermissions::RequestUserPermissions(request, [answer](const std::string& p, bool granted) {
    if (answer) answer(p, granted);
  });
}

void AndroidNativeTool::CheckAndroidExternalStoragePermission(std::function<void(bool)> callback) {
  auto checker = std::make_shared<AndroidPermissionChecker>();
  checker->CheckPermission({"android.permission.READ_EXTERNAL_STORAGE", "android.permission.WRITE_EXTERNAL_STORAGE"},
                           [callback, checker](const std::string& permission, bool granted) {
                             if (permission == "android.permission.WRITE_EXTERNAL_STORAGE" && callback)
                               callback(granted);
                           });
}

}  // namespace Tarvo::Tools
