#pragma once
// The game's side of local notifications: whether to set them up or to ask
// for the permission first, the plugin's configuration by experiment (handed
// over once per run), the settings switch, the language and the come-back
// reward hour; the permission flows, their retries after 24 and 48 hours, and
// the draw-over-other-apps flow that may hold the start-up screen.
#include <cstdint>
#include <string>

#include "Engine/Async/Task.h"
#include "Engine/Core/Delegate.h"
#include "GameScripts/Manager/NotificationPermissionHelper.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

class NotificationNewMgr : public ZorvFramework::TMonoSingleton<NotificationNewMgr> {
  KIVRA_COMPONENT(NotificationNewMgr, ZorvFramework::TMonoSingleton<NotificationNewMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/NotificationNewMgr";
  static constexpr int FromStartGame = 0;
  static constexpr int FromSettings = 1;
  static constexpr int FromPop = 2;
  static constexpr const char* CheckedPermissionKey = "checked_notification_permission";
  static constexpr const char* ShowedOverlayKey = "showed_overlay_permission";

  // Raised with each permission answer: true after a grant.
  Kivra::Event<bool> OnNotificationPermissionChange;

  // The start-up entry (the start-up screen calls it).
  static void Init();
  Kivra::Task<> InitNotification(float delay);
  static bool HasNotification();
  Kivra::Task<> OpenNotification();
  void CloseNotification();
  void UpdateLanguage();
  static void UpdateActiveReturnRewardHour(int32_t hour);
  static void LogEvent();

  // The permission flows.
  void OnRegisterPermission(bool settings);
  void PermissionGranted(bool settings);
  void PermissionDenied(bool settings);
  void RetryRegisterPermission();
  void GuideRegisterPermission(int from);
  void InitNeedOverlayPermission();
  void ShowOverlayPermission(int level);
  void CheckOverlayPermission();
  void HandlerOverlayPermission();
  // A start-up request is due: the count of the origin is 1 or 2 and 24 or 48
  // hours have passed since the last request.
  bool Has24HoursPassedSinceLastCall();

  // The start-up screen waits while either is set: the first run's overlay
  // question is pending, or its guide was shown in this run. Cleared for
  // each engine when the manager is made.
  static inline bool NeedCheckOverlayPermission = false;
  static inline bool ShowedOverlayPermission = false;
  bool inited() const { return _inited; }
  int from() const { return _from; }
  // "setting", "pop" or "start".
  std::string GetFrom() const;
  static std::string FormatTimesKey(const std::string& from) { return "check_notification_times_" + from; }
  int GetCheckTimes() const;
  // The configuration resource for a group of "TEST_USPush_Times".
  static std::string ConfigName(int usPushGroup);

  void OnSingletonInit() override;
  void OnApplicationFocus(bool focused) override;

 private:
  void StartUp();
  Kivra::Task<> DelayInitNotification();
  Kivra::Task<> DelayInitNotificationNew();
  Kivra::Task<> FirstRunCheck();
  void Answered(bool granted, bool settings);
  // The first run's overlay flow after the permission question.
  void EndOverlayWait();
  // After a grant or the switch: set up, or enable again what was set up.
  void EnableNotifications();
  static void Toast(const char* key);
  NotificationPermissionHelper& Helper();

  int _from = FromStartGame;
  int _popFrom = 0;
  bool _inited = false;
  Kivra::Own<NotificationPermissionHelper> _helper;
  bool _openedOverlayPermission = false;
};

}  // namespace MainGame
