#pragma once
// The notification-permission flow and the overlay-permission prompt.
namespace MainGame {

// TODO: planned header of the notification-permission flow, not written yet;
// until then no prompt is pending and none holds the start-up screen.
class NotificationNewMgr {
 public:
  // An overlay-permission prompt is still to be answered.
  static inline bool NeedCheckOverlayPermission = false;
  // The overlay prompt was shown in this run.
  static inline bool ShowedOverlayPermission = false;
  // TODO: starts the permission flow at start-up.
  static void Init() {}
};

}  // namespace MainGame
