#pragma once
// Local notifications the device shows at a set time, also while the game is
// closed, and the permission to show them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Delegate.h"
#include "Host/Service.h"

namespace Host {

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

  static std::shared_ptr<INotifications> MakePlatform();
};

inline INotifications& Notifications() { return Service<INotifications>::Get(); }

}  // namespace Host
