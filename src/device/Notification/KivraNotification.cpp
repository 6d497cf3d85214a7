#include "device/Notification/KivraNotification.h"

namespace Tarvo::Notification {

namespace {
Host::JavaObject CurrentActivity() {
  try {
    return Host::JavaClass(Host::kEnginePlayerClass).GetStatic<Host::JavaObject>("currentActivity");
  } catch (const Host::JavaException&) {
    return {};
  }
}

Host::JavaValue CallStatic(const char* method, Host::JavaArgs args = {}) {
  Host::JavaClass plugin(NotificationUtilities::KivraNotificationPath);
  args.insert(args.begin(), Host::JavaValue(CurrentActivity()));
  return plugin.CallStaticValue(method, args);
}
}  // namespace

void AndroidNotification::InitKivraNotification() {
  Host::JavaClass plugin(KivraNotificationPath);
  m_KivraNotification = plugin.CallStatic<Host::JavaObject>("getInstance");
  m_Context = CurrentActivity();
}

void AndroidNotification::CallMethod(const char* methodName, Host::JavaArgs args) {
  if (!m_KivraNotification || !m_Context) {
    InitKivraNotification();
    if (!m_KivraNotification) return;
  }
  if (!m_Context) return;
  args.insert(args.begin(), Host::JavaValue(m_Context));
  m_KivraNotification.CallValue(methodName, args);
}

KivraNotification& KivraNotification::S() {
  if (m_Instance) return *m_Instance;
  std::lock_guard guard(m_Lock);
  if (!m_Instance) {
    m_Instance.reset(new KivraNotification());
    m_Instance->Init();  // a failure here leaves the stored instance without a backend
  }
  return *m_Instance;
}

void NotificationUtilities::UpdateHasPopup(bool hasPopup) { CallStatic(MethodUpdateHasPopup, {hasPopup}); }
bool NotificationUtilities::IsPermissionPermanentlyDenied(std::string_view permission) {
  return CallStatic(MethodIsPermissionPermanentlyDenied, {permission}).As<bool>();
}
bool NotificationUtilities::HasOverlayPermission() { return CallStatic(MethodHasOverlayPermission).As<bool>(); }
void NotificationUtilities::OpenOverlayPermissionSettings(bool needGuide) {
  CallStatic(MethodOpenOverlayPermissionSettings, {needGuide});
}
void NotificationUtilities::OpenSettings(bool needGuide) { CallStatic(MethodOpenSettings, {needGuide}); }
bool NotificationUtilities::HasNotificationPermission() {
  return CallStatic(MethodCheckHasNotificationPermission).As<bool>();
}
bool NotificationUtilities::ShouldShowRequestPermissionRationale() {
  return CallStatic(MethodShouldShowRequestPermissionRationale).As<bool>();
}
std::string NotificationUtilities::GetFirebaseMessageToken() {
  return CallStatic(MethodGetFirebaseMessageToken).As<std::string>();
}

}  // namespace Tarvo::Notification
