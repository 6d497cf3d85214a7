#pragma once
// Asks for the notification permission: the system dialog on a first request
// from Android 13 on or when the system would explain itself, else the app's
// notification settings page, whose result is read when the app regains focus.
#include <string>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/Object.h"

namespace MainGame {

class NotificationPermissionHelper : public Kivra::Object {
 public:
  static constexpr const char* POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
  static constexpr const char* CheckedKey = "user_check_notification";

  // Each with `settings`: true when the settings page is or was the way.
  Kivra::Event<bool> OnRegisterPermission;
  Kivra::Event<bool> PermissionGranted;
  Kivra::Event<bool> PermissionDenied;

  // Nothing at all while the permission is held.
  void RegisterPermission(bool guide);
  void RegisterNotificationPermission();
  void OnApplicationFocus(bool hasFocus);

  void OnPermissionGranted(const std::string& permission);
  void OnPermissionDenied(const std::string& permission);
  void OnPermissionDeniedAndDontAskAgain(const std::string& permission);

  bool pendingSettingsPage() const { return _checked; }

 private:
  bool _checked = false;
};

}  // namespace MainGame
