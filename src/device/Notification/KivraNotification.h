#pragma once
// Local notifications are the plugin's work; the game reaches it through one
// backend. Each operation goes to the backend when there is one.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "Host/Java/JavaBridge.h"

namespace Tarvo::Notification {

class BaseNotification {
 public:
  virtual ~BaseNotification() = default;
  virtual void InitNotification(std::string_view installTime, int32_t skipHour, bool enable,
                                std::string_view language) = 0;
  virtual void StartNotification() = 0;
  virtual void UpdateEnable(bool enable) = 0;
  virtual void SetNotificationConfig(std::string_view config) = 0;
  virtual void SkipNotification(int32_t id) = 0;
  virtual void UpdateLanguage(std::string_view language) = 0;
  virtual void UpdateShowAll(bool showAll) = 0;
  virtual void UpdateActiveTime() = 0;
  virtual void CleanNotifications() = 0;
  virtual void LogAppLaunch() = 0;
  virtual void UpdateNotificationStyle(int32_t style) = 0;
  virtual void UpdateActiveReturnRewardHour(int32_t testGroup, int32_t hour) = 0;
  virtual void UpdateUSPushTestGroup(int32_t group) = 0;
};

// The plugin's Java singleton, called with the activity first. Without the
// plugin object or the activity a call tries once to get both, then is skipped.
class AndroidNotification final : public BaseNotification {
 public:
  static constexpr const char* KivraNotificationPath = "com.tarvo.notification.KivraNotification";
  static constexpr const char* MethodInitNotification = "initNotification";
  static constexpr const char* MethodStartNotification = "startNotification";
  static constexpr const char* MethodUpdateEnable = "updateEnable";
  static constexpr const char* MethodSetNotificationConfig = "setNotificationConfig";
  static constexpr const char* MethodSkipNotification = "skipNotification";
  static constexpr const char* MethodUpdateLanguage = "updateLanguage";
  static constexpr const char* MethodUpdateShowAll = "updateShowAll";
  static constexpr const char* MethodUpdateActiveTime = "updateActiveTime";
  static constexpr const char* MethodCleanNotifications = "cleanNotifications";
  static constexpr const char* MethodLogAppLaunch = "logAppLaunch";
  static constexpr const char* MethodUpdateNotificationStyle = "updateNotificationStyle";
  static constexpr const char* MethodUpdateActiveReturnRewardHour = "updateActiveReturnRewardHour";
  static constexpr const char* MethodUpdateUSPushTestGroup = "updateUSPushTestGroup";

  // A missing plugin class reaches the caller.
  AndroidNotification() { InitKivraNotification(); }

  void InitNotification(std::string_view installTime, int32_t skipHour, bool enable,
                        std::string_view language) override {
    CallMethod(MethodInitNotification, {installTime, skipHour, enable, language});
  }
  void StartNotification() override { CallMethod(MethodStartNotification, {}); }
  void UpdateEnable(bool enable) override { CallMethod(MethodUpdateEnable, {enable}); }
  void SetNotificationConfig(std::string_view config) override { CallMethod(MethodSetNotificationConfig, {config}); }
  void SkipNotification(int32_t id) override { CallMethod(MethodSkipNotification, {id}); }
  void UpdateLanguage(std::string_view language) override { CallMethod(MethodUpdateLanguage, {language}); }
  void UpdateShowAll(bool showAll) override { CallMethod(MethodUpdateShowAll, {showAll}); }
  void UpdateActiveTime() override { CallMethod(MethodUpdateActiveTime, {}); }
  void CleanNotifications() override { CallMethod(MethodCleanNotifications, {}); }
  void LogAppLaunch() override { CallMethod(MethodLogAppLaunch, {}); }
  void UpdateNotificationStyle(int32_t style) override { CallMethod(MethodUpdateNotificationStyle, {style}); }
  void UpdateActiveReturnRewardHour(int32_t testGroup, int32_t hour) override {
    CallMethod(MethodUpdateActiveReturnRewardHour, {testGroup, hour});
  }
  void UpdateUSPushTestGroup(int32_t group) override { CallMethod(MethodUpdateUSPushTestGroup, {group}); }

 private:
  void InitKivraNotification();
  void CallMethod(const char* methodName, Host::JavaArgs args);

  Host::JavaObject m_KivraNotification;
  Host::JavaObject m_Context;
};

class KivraNotification {
 public:
  // Made once; a backend that cannot be made leaves an instance without one.
  static KivraNotification& S();

  void InitNotification(std::string_view installTime, int32_t skipHour, bool enable, std::string_view language) {
    if (_notification) _notification->InitNotification(installTime, skipHour, enable, language);
  }
  void StartNotification() {
    if (_notification) _notification->StartNotification();
  }
  void UpdateEnable(bool enable) {
    if (_notification) _notification->UpdateEnable(enable);
  }
  void SetNotificationConfig(std::string_view config) {
    if (_notification) _notification->SetNotificationConfig(config);
  }
  void SkipNotification(int32_t id) {
    if (_notification) _notification->SkipNotification(id);
  }
  void UpdateLanguage(std::string_view language) {
    if (_notification) _notification->UpdateLanguage(language);
  }
  void UpdateShowAll(bool showAll) {
    if (_notification) _notification->UpdateShowAll(showAll);
  }
  void UpdateActiveTime() {
    if (_notification) _notification->UpdateActiveTime();
  }
  void CleanNotifications() {
    if (_notification) _notification->CleanNotifications();
  }
  void LogAppLaunch() {
    if (_notification) _notification->LogAppLaunch();
  }
  void UpdateNotificationStyle(int32_t style) {
    if (_notification) _notification->UpdateNotificationStyle(style);
  }
  void UpdateActiveReturnRewardHour(int32_t testGroup, int32_t hour) {
    if (_notification) _notification->UpdateActiveReturnRewardHour(testGroup, hour);
  }
  void UpdateUSPushTestGroup(int32_t group) {
    if (_notification) _notification->UpdateUSPushTestGroup(group);
  }

  bool hasBackend() const { return _notification != nullptr; }

 private:
  void Init() { _notification = std::make_unique<AndroidNotification>(); }
  static inline std::unique_ptr<KivraNotification> m_Instance;
  static inline std::mutex m_Lock;
  std::unique_ptr<BaseNotification> _notification;
};

// Static calls of the plugin class for permissions, settings pages, the
// overlay permission and the push-messaging token; the activity is read at
// each call and passed through even when it is null.
class NotificationUtilities {
 public:
  static constexpr const char* KivraNotificationPath = "com.tarvo.notification.KivraNotification";
  static constexpr const char* MethodUpdateHasPopup = "updateHasPopup";
  static constexpr const char* MethodIsPermissionPermanentlyDenied = "isPermissionPermanentlyDenied";
  static constexpr const char* MethodHasOverlayPermission = "hasOverlayPermission";
  static constexpr const char* MethodOpenOverlayPermissionSettings = "openOverlayPermissionSettings";
  static constexpr const char* MethodOpenSettings = "openSettings";
  static constexpr const char* MethodCheckHasNotificationPermission = "checkHasNotificationPermission";
  static constexpr const char* MethodShouldShowRequestPermissionRationale = "shouldShowRequestPermissionRationale";
  static constexpr const char* MethodGetFirebaseMessageToken = "getFirebaseMessageToken";

  static void UpdateHasPopup(bool hasPopup);
  static bool IsPermissionPermanentlyDenied(std::string_view permission);
  static bool HasOverlayPermission();
  static void OpenOverlayPermissionSettings(bool needGuide);
  static void OpenSettings(bool needGuide);
  static bool HasNotificationPermission();
  static bool ShouldShowRequestPermissionRationale();
  static std::string GetFirebaseMessageToken();
};

}  // namespace Tarvo::Notification
