#pragma once
// Local notifications the device shows at a set time, also while the game is
// closed, the permission to show them and to draw over other apps, the system
// pages where the player changes either, and the push-messaging token.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Delegate.h"
#include "Host/Service.h"

namespace Host {

// A system dialog's answer. Refused for good: the system shows the dialog no
// more, only the app's settings page can grant it.
enum class PermissionAnswer { Granted, Denied, DeniedForGood };

struct LocalNotification {
  int32_t id = 0;
  std::string title, body;
  Kivra::DateTime at;  // local time of the first showing
  bool daily = false;  // again every day at that time
  bool fullScreen = false;
};

class INotifications {
 public:
  virtual ~INotifications() = default;

  // Replaces a scheduled one of the same id.
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void Cancel(int32_t id) = 0;
  virtual void CancelAll() = 0;
  virtual std::vector<LocalNotification> Scheduled() const = 0;

  virtual bool HasPermission() const = 0;
  // Asks the player; answers on a later frame.
  virtual void RequestPermission(Kivra::Callback<bool> granted) = 0;
  // The system dialog with its three answers; refused for good answers at
  // once, on a later frame, without a dialog.
  virtual void AskPermission(Kivra::Callback<PermissionAnswer> answer) = 0;
  // Whether the system would explain the request first (the player refused once).
  virtual bool ShouldShowRationale() const = 0;
  // The app's notification settings page: the app loses focus while it is
  // open and regains it when the player comes back.
  virtual void OpenSettingsPage(bool guide) = 0;

  virtual bool HasOverlayPermission() const = 0;
  // The system's draw-over-other-apps page, with the same focus round trip.
  virtual void OpenOverlaySettings(bool guide) = 0;

  // The push-messaging token; empty until the service has given one.
  virtual std::string PushToken() const = 0;
  // A new token, and the sender of each push message that arrives.
  Kivra::Event<std::string> pushTokenReceived;
  Kivra::Event<std::string> pushMessageReceived;

  static std::shared_ptr<INotifications> MakePlatform();
};

inline INotifications& Notifications() { return Service<INotifications>::Get(); }

}  // namespace Host
