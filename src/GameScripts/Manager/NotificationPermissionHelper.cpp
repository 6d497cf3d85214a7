/*
 * Takes one permission request along one of two routes and reports the outcome through events. The
 * dialog route answers through the OnPermission callbacks, with false as the event's value. The
 * settings route sets _checked, and the next gain of focus reads the permission and reports it
 * with true. RegisterPermission picks the route and raises OnRegisterPermission before either one
 * starts.
 */
#include "GameScripts/Manager/NotificationPermissionHelper.h"

#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "device/NativePlugin/DeviceUtilities.h"
#include "device/NativePlugin/RuntimePermissions.h"
#include "device/Notification/KivraNotification.h"

namespace MainGame {

using Tarvo::Notification::NotificationUtilities;
using Tarvo::Tools::RuntimePermissions;

void NotificationPermissionHelper::RegisterPermission(bool guide) {
  if (NotificationUtilities::HasNotificationPermission()) return;
  bool dialog = false;
  if (!CPlayerPrefs::GetBool(CheckedKey, false, true)) {
    // Stored before the version test, so that test counts for one call only; later calls reach the
    // dialog through the rationale check alone.
    CPlayerPrefs::SetBool(CheckedKey, true, true);
    dialog = Tarvo::Tools::DeviceUtilities::GetAndroidVersion() >= 33;
  }
  if (!dialog) dialog = NotificationUtilities::ShouldShowRequestPermissionRationale();
  if (dialog) {
    OnRegisterPermission.Invoke(false);
    RegisterNotificationPermission();
    return;
  }
  // Must be set before the settings page opens, since OnApplicationFocus ignores a focus gain
  // without it.
  _checked = true;
  OnRegisterPermission.Invoke(true);
  NotificationUtilities::OpenSettings(guide);
}

void NotificationPermissionHelper::RegisterNotificationPermission() {
  if (RuntimePermissions::HasUserAuthorizedPermission(POST_NOTIFICATIONS)) return;
  Kivra::Own<NotificationPermissionHelper> self(this);  // the answer may outlive its asker
  RuntimePermissions::RequestUserPermission(
      POST_NOTIFICATIONS, {[self](const std::string& p) { self->OnPermissionGranted(p); },
                           [self](const std::string& p) { self->OnPermissionDenied(p); },
                           [self](const std::string& p) { self->OnPermissionDeniedAndDontAskAgain(p); }});
}

void NotificationPermissionHelper::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus || !_checked) return;
  // Cleared before the events, so one visit to the settings gives one answer.
  _checked = false;
  if (NotificationUtilities::HasNotificationPermission())
    PermissionGranted.Invoke(true);
  else
    PermissionDenied.Invoke(true);
}

void NotificationPermissionHelper::OnPermissionGranted(const std::string& permission) {
  if (permission == POST_NOTIFICATIONS) PermissionGranted.Invoke(false);
}
void NotificationPermissionHelper::OnPermissionDenied(const std::string& permission) {
  if (permission == POST_NOTIFICATIONS) PermissionDenied.Invoke(false);
}
void NotificationPermissionHelper::OnPermissionDeniedAndDontAskAgain(const std::string& permission) {
  if (permission == POST_NOTIFICATIONS) PermissionDenied.Invoke(false);
}

}  // namespace MainGame
