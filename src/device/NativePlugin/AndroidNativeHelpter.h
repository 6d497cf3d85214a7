#pragma once
// Calls into the maker's Android plugins: each a static method of a plugin
// class taking the current activity first. Without an activity a call answers
// its fallback and does nothing; a missing plugin class reaches the caller as
// a Host::JavaException.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Java/JavaBridge.h"

namespace Tarvo::Tools {

// The app's lifecycle, as the process tools report it; the owner is not passed on.
class AppLifecycleObserver : public Host::JavaProxy {
 public:
  static constexpr const char* ClassName = "com.tarvo.kivra.tools.callbacks.AppLifecycleObserver";
  AppLifecycleObserver();
  std::function<void()> OnCreate, OnStart, OnResume, OnPause, OnStop, OnDestroy;
};

// The answer of an image save.
class AndroidSaveImageCallback : public Host::JavaProxy {
 public:
  static constexpr const char* InterfaceName = "com.tarvo.kivra.tools.share.ShareCallback";
  explicit AndroidSaveImageCallback(std::function<void(bool)> callback);
  std::function<void(bool)> callback;
};

class AndroidNativeHelpter {
 public:
  static constexpr const char* DeviceTools = "com.tarvo.kivra.tools.DeviceTools";
  static constexpr const char* NativeTools = "com.tarvo.kivra.tools.NativeTools";
  static constexpr const char* KivraShareTools = "com.tarvo.kivra.tools.KivraShareTools";
  static constexpr const char* ProcessTools = "com.tarvo.kivra.tools.ProcessTools";

  static Host::JavaClass InitAndroidJavaClass(std::string_view className) { return Host::JavaClass(className); }
  // The engine player's current activity; empty when it cannot be read.
  static Host::JavaObject GetKivraContext();

  static std::optional<std::string> getDeviceID();
  static std::optional<std::string> getGoogleAdvertisingID();
  static std::optional<std::string> readClipboard();
  static void saveToClipboard(std::string_view content);
  static bool ShareToApp(std::string_view packageName, std::string_view message);
  static bool ShareImageToApp(std::string_view packageName, std::string_view message, std::string_view path);
  static void ShareToEmail(std::string_view content);
  static void ShareToSMS(std::string_view content);
  static void SaveImage(std::string_view path);
  static void SaveImage(std::string_view path, std::function<void(bool)> callback);
  static void AddLifecycleObserver(std::shared_ptr<AppLifecycleObserver> observer);
};

class VibratorTools {
 public:
  static constexpr const char* VibratorToolsClass = "com.tarvo.kivra.tools.VibratorTools";
  static bool HasVibrator();
  static bool HasAmplitudeControl();
  static void CancelVibrator();
  static void Vibrator(int64_t milliseconds);
  static void Vibrator(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes, int32_t repeat);
};

class NativeTools {
 public:
  static void CopyTextToClipboard(std::string_view content) { AndroidNativeHelpter::saveToClipboard(content); }
  static std::optional<std::string> ReadClipboardText() { return AndroidNativeHelpter::readClipboard(); }
};

class KivraShareTools {
 public:
  static constexpr const char* ShareAppFacebook = "";
  static void ShareTextContentToApp(std::string_view content, std::string_view packageName) {
    AndroidNativeHelpter::ShareToApp(packageName, content);
  }
  static void ShareTextContent(std::string_view content) { AndroidNativeHelpter::ShareToApp("", content); }
  static void ShareImageContent(std::string_view path, std::string_view message) {
    AndroidNativeHelpter::ShareImageToApp("", message, path);
  }
  static void ShareImageContent(std::string_view packageName, std::string_view path, std::string_view message) {
    AndroidNativeHelpter::ShareImageToApp(packageName, message, path);
  }
  static void SaveImage(std::string_view path, std::function<void(bool)> callback) {
    if (callback)
      AndroidNativeHelpter::SaveImage(path, std::move(callback));
    else
      AndroidNativeHelpter::SaveImage(path);
  }
};

// Runtime permissions: an answer per permission name.
class AndroidPermissionChecker {
 public:
  std::function<void(const std::string& permission, bool granted)> PermissionCallback;
  void CheckPermission(const std::vector<std::string>& permissions,
                       std::function<void(const std::string&, bool)> callback);
};

class AndroidNativeTool {
 public:
  static void AddLifecycleObserver(std::shared_ptr<AppLifecycleObserver> observer) {
    AndroidNativeHelpter::AddLifecycleObserver(std::move(observer));
  }
  static std::optional<std::string> getGoogleAdvertisingID() { return AndroidNativeHelpter::getGoogleAdvertisingID(); }
  static bool HasVibrator() { return VibratorTools::HasVibrator(); }
  static bool HasAmplitudeControl() { return VibratorTools::HasAmplitudeControl(); }
  static void CancelVibrator() { VibratorTools::CancelVibrator(); }
  static void Vibrator(int64_t milliseconds) { VibratorTools::Vibrator(milliseconds); }
  static void Vibrator(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes, int32_t repeat) {
    VibratorTools::Vibrator(timings, amplitudes, repeat);
  }
  // Only the answer for the write permission is passed on.
  static void CheckAndroidExternalStoragePermission(std::function<void(bool)> callback);
};

}  // namespace Tarvo::Tools
