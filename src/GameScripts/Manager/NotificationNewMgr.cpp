/*
 * Takes the player through the push permission, asked at start-up, from the settings or from a
 * prompt, and sets up the notification plugin. StartUp picks one of two start sequences by test
 * group, and both share FirstRunCheck. Requests go out through one helper, whose callbacks return
 * to OnRegisterPermission and Answered; _from has to be set before a request, since it decides
 * which count and event origin they use. _inited limits the plugin set-up to once per run, so
 * later switching goes through EnableNotifications. The overlay permission has its own path,
 * settled when the app regains focus.
 */
#include "GameScripts/Manager/NotificationNewMgr.h"

#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Log.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PushPanels.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "device/Notification/KivraNotification.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(NotificationNewMgr)

using Tarvo::Notification::KivraNotification;
using Tarvo::Notification::NotificationUtilities;
using ZorvFramework::I18NMgr;

namespace {
int Group(const char* key) { return ABTestMgr::S().GetABTestGroup(key); }
std::string LanguageName() { return std::string(Kivra::EnumName(I18NMgr::S().language())); }
constexpr const char* kLastCallPattern = "yyyy-MM-dd'T'HH:mm:ss";  // the sortable pattern "s"
}  // namespace

// ---- set-up ----------------------------------------------------------------------------------------

void NotificationNewMgr::OnSingletonInit() {
  NeedCheckOverlayPermission = false;
  ShowedOverlayPermission = false;
}

void NotificationNewMgr::Init() {
  if (NotificationNewMgr* m = S()) m->StartUp();
}

void NotificationNewMgr::StartUp() {
  _from = FromStartGame;
  // Creating the helper here lets OnApplicationFocus pass focus changes to it from the start.
  Helper();
  // The switch follows the permission at every start.
  SaveData::SetUserNotificationOpened(NotificationUtilities::HasNotificationPermission() ||
                                      NotificationUtilities::HasOverlayPermission());
  if (Group(ABTestMgr::TEST_Push_V_NewKay) > 1)
    DelayInitNotificationNew();
  else
    DelayInitNotification();
}

NotificationPermissionHelper& NotificationNewMgr::Helper() {
  // Made at Init, or at the first request when the settings come first.
  if (!_helper) {
    _helper = Kivra::Own<NotificationPermissionHelper>(new NotificationPermissionHelper());
    _helper->OnRegisterPermission.Add(this, &NotificationNewMgr::OnRegisterPermission);
    _helper->PermissionGranted.Add(this, &NotificationNewMgr::PermissionGranted);
    _helper->PermissionDenied.Add(this, &NotificationNewMgr::PermissionDenied);
  }
  return *_helper;
}

bool NotificationNewMgr::HasNotification() {
  // Group 1 of either of the first two tests rules notifications out, even when TEST_Push is 2.
  return Group(ABTestMgr::TEST_Push_V1) != 1 && Group(ABTestMgr::TEST_Push_V_NewKay) != 1 &&
         Group(ABTestMgr::TEST_Push) == 2;
}

std::string NotificationNewMgr::ConfigName(int usPushGroup) {
  if (usPushGroup == 2) return "notification_config_a";
  if (usPushGroup == 3) return "notification_config_b";
  return "notification_config";
}

Kivra::Task<> NotificationNewMgr::FirstRunCheck() {
  // Stored before the wait and before any answer, so a run that ends in between isn't treated as a
  // first run again.
  CPlayerPrefs::SetBool(CheckedPermissionKey, true, true);
  // Has to come before the request: EndOverlayWait returns at once unless this has set the flag.
  InitNeedOverlayPermission();
  co_await Kivra::Seconds(0.15f);
  if (NotificationUtilities::HasNotificationPermission()) {
    // Stored before the set-up, because InitNotification hands the stored switch to the plugin.
    SaveData::SetUserNotificationOpened(true);
    InitNotification(0);
    LogEvent();
    // No answer will come to open the overlay guide: go on as after one.
    EndOverlayWait();
  } else {
    // The rest happens in Answered, which ends the overlay wait on either answer and enables
    // notifications on a confirmed yes.
    Helper().RegisterPermission(false);
  }
}

Kivra::Task<> NotificationNewMgr::DelayInitNotification() {
  if (CPlayerPrefs::GetBool(CheckedPermissionKey, false, true)) {
    // On later runs this sequence starts the set-up without asking for the permission; the stored
    // switch tells the plugin whether it is on.
    InitNotification(0);
    LogEvent();
    co_return;
  }
  co_await FirstRunCheck();
}

Kivra::Task<> NotificationNewMgr::DelayInitNotificationNew() {
  if (!CPlayerPrefs::GetBool(CheckedPermissionKey, false, true)) {
    co_await FirstRunCheck();
    co_return;
  }
  LogEvent();
  co_await Kivra::Seconds(0.15f);
  // Here either permission is enough for the set-up. With neither, the question may be repeated,
  // except in group 2 of TestPushCoin.
  if (NotificationUtilities::HasNotificationPermission() || NotificationUtilities::HasOverlayPermission())
    InitNotification(0);
  else if (Group(ABTestMgr::TestPushCoin) != 2)
    RetryRegisterPermission();
}

Kivra::Task<> NotificationNewMgr::InitNotification(float delay) {
  if (_inited || !HasNotification()) co_return;
  co_await Kivra::Seconds(delay);
  if (_inited) co_return;  // a second set-up started during the wait
  // Set before the config is read, so the set-up isn't repeated in this run even when the config
  // can't be loaded.
  _inited = true;
  KivraNotification& plugin = KivraNotification::S();
  plugin.InitNotification(TimeUtilities::GetInstallTime(), 2, SaveData::UserNotificationOpened(), LanguageName());
  const int usGroup = Group(ABTestMgr::TEST_USPush_Times);
  const std::string name = ConfigName(usGroup);
  Kivra::Log::Info("[InitNotification] config = " + name);
  Kivra::Own<ZorvFramework::ResLoader> loader = ZorvFramework::ResLoader::Allocate();
  Kivra::Own<Kivra::Object> asset = loader->LoadSync(name);
  auto text = Kivra::AssetCast<Kivra::TextAsset>(asset);
  // A missing asset, one of another type and an empty text all end here, with the plugin
  // initialised but given no config and not started.
  if (!text || text->text().empty()) {
    EventHelper::LogEvent("notify_config_error");
    co_return;
  }
  plugin.SetNotificationConfig(text->text());
  plugin.StartNotification();
  plugin.LogAppLaunch();
  plugin.UpdateShowAll(Group(ABTestMgr::TEST_Push_Clear) == 2);
  plugin.UpdateNotificationStyle(Group(ABTestMgr::TEST_Push_Art_V1));
  plugin.UpdateUSPushTestGroup(usGroup);
  if (Group(ABTestMgr::TEST_BackReward) == 3) plugin.StartNotification();
}

// ---- settings, language, reward hour, focus ---------------------------------------------------------

Kivra::Task<> NotificationNewMgr::OpenNotification() {
  _from = FromSettings;
  co_await Kivra::Seconds(0.25f);
  if (NotificationUtilities::HasNotificationPermission()) {
    SaveData::SetUserNotificationOpened(true);
    EnableNotifications();
  } else {
    Helper().RegisterPermission(false);
  }
}

void NotificationNewMgr::EnableNotifications() {
  if (!_inited) {
    InitNotification(0);
    return;
  }
  // Set up earlier in this run, perhaps switched off since: the plugin was
  // disabled and cleared, so enable it and schedule again.
  if (!HasNotification()) return;
  KivraNotification::S().UpdateEnable(true);
  KivraNotification::S().StartNotification();
}

void NotificationNewMgr::CloseNotification() {
  // StartUp sets the switch from the permissions again, so this choice holds for the current run
  // only if a permission is still held at the next start.
  SaveData::SetUserNotificationOpened(false);
  KivraNotification::S().UpdateEnable(false);
  KivraNotification::S().CleanNotifications();
}

void NotificationNewMgr::UpdateLanguage() {
  if (HasNotification()) KivraNotification::S().UpdateLanguage(LanguageName());
}

void NotificationNewMgr::UpdateActiveReturnRewardHour(int32_t hour) {
  KivraNotification::S().UpdateActiveReturnRewardHour(Group(ABTestMgr::TEST_BackReward), hour);
}

void NotificationNewMgr::LogEvent() {
  EventHelper::LogEvent(NotificationUtilities::HasNotificationPermission() ? "Push_Permission_Yes"
                                                                           : "Push_Permission_No");
}

void NotificationNewMgr::OnApplicationFocus(bool focused) {
  if (_helper) _helper->OnApplicationFocus(focused);
  if (!focused) {
    KivraNotification::S().UpdateActiveTime();
    return;
  }
  KivraNotification::S().LogAppLaunch();
  HandlerOverlayPermission();
}

// ---- permission flows -------------------------------------------------------------------------------

std::string NotificationNewMgr::GetFrom() const {
  // Besides going into the events, this word is passed to FormatTimesKey, so changing it can cut
  // an origin off from its stored count.
  if (_from == FromSettings) return "setting";
  if (_from == FromPop) return "pop";
  return "start";
}

int NotificationNewMgr::GetCheckTimes() const { return CPlayerPrefs::GetInt(FormatTimesKey(GetFrom()), 0, true); }

void NotificationNewMgr::OnRegisterPermission(bool settings) {
  // Raised before the event is built, so the first request from an origin is logged with times 1.
  CPlayerPrefs::SetInt(FormatTimesKey(GetFrom()), GetCheckTimes() + 1, true);
  // Requests from the settings leave the time alone, so they don't prolong the wait before a
  // start-up asks again.
  if (_from != FromSettings) SaveData::SetLastCallTime(Kivra::DateTime::Now().ToString(kLastCallPattern));
  EventParamMap args;
  args["from"] = Kivra::Value(GetFrom());
  args["times"] = Kivra::Value(int32_t(GetCheckTimes()));
  EventHelper::LogEvent(settings ? "Push_Setting_Page_Show" : "Push_Pop_Show", std::move(args));
}

void NotificationNewMgr::Answered(bool granted, bool settings) {
  // Comes before EnableNotifications, which may run the set-up that reads this switch.
  SaveData::SetUserNotificationOpened(granted);
  EndOverlayWait();
  // A granted answer alone isn't enough: the system must confirm the permission before the plugin
  // is set up or enabled again.
  if (granted && NotificationUtilities::HasNotificationPermission()) EnableNotifications();
  EventParamMap args;
  args["from"] = Kivra::Value(GetFrom());
  args["times"] = Kivra::Value(int32_t(GetCheckTimes()));
  const char* event = granted ? (settings ? "Push_Setting_Page_Yes" : "Push_Pop_Yes")
                              : (settings ? "Push_Setting_Page_No" : "Push_Pop_No");
  EventHelper::LogEvent(event, std::move(args));
  OnNotificationPermissionChange.Invoke(granted);
  if (_from == FromPop) {
    // After a prompt, the toast appears only for a _popFrom of 0. An answer from the settings
    // reaches neither the toast nor the permission event below.
    if (_popFrom != 0) return;
    Toast(granted ? "Push_PreAuth_Toast_Yes" : "Push_PreAuth_Toast_No");
  }
  if (_from == FromStartGame) LogEvent();
}

void NotificationNewMgr::PermissionGranted(bool settings) { Answered(true, settings); }
void NotificationNewMgr::PermissionDenied(bool settings) { Answered(false, settings); }

bool NotificationNewMgr::Has24HoursPassedSinceLastCall() {
  const std::string last = SaveData::LastCallTime();
  if (last.empty()) return false;
  // A time that can't be parsed counts as not passed, so no request is repeated because of it.
  auto at = Kivra::DateTime::ParseExact(last, kLastCallPattern);
  if (!at) return false;
  const int times = GetCheckTimes();
  // The wait depends on how often the current origin has asked: 24 hours after one request, 48
  // after two, and no repeat after three. Thirty hours after the last call, a count of 1 gives
  // true and a count of 2 gives false.
  if (times != 1 && times != 2) return false;
  return (Kivra::DateTime::Now() - *at).TotalHours() >= (times == 1 ? 24.0 : 48.0);
}

void NotificationNewMgr::RetryRegisterPermission() {
  if (!Has24HoursPassedSinceLastCall()) return;
  // Group 3 gets a guide panel in place of the direct request. Opening it raises no count here;
  // OnRegisterPermission does that.
  if (Group(ABTestMgr::TestPushCoin) != 3)
    Helper().RegisterPermission(false);
  else
    ZorvFramework::UIMgr::S()->OpenPanel<PushSmallGuidePanel>(ZorvFramework::UIArgs{0});
}

void NotificationNewMgr::GuideRegisterPermission(int from) {
  // Both values must be in place before the request: the callbacks read _from for the count and
  // the events, and _popFrom for the toast.
  _from = FromPop;
  _popFrom = from;
  Helper().RegisterPermission(true);
}

void NotificationNewMgr::InitNeedOverlayPermission() {
  const int group = Group(ABTestMgr::TEST_Popup14);
  // Only groups 2 and 3 tie the overlay guide to the end of the push question; groups 4 and 5 get
  // theirs at level 16.
  NeedCheckOverlayPermission = (group == 2 || group == 3) && !NotificationUtilities::HasOverlayPermission();
}

void NotificationNewMgr::ShowOverlayPermission(int level) {
  const int group = Group(ABTestMgr::TEST_Popup14);
  if (group <= 1 || CPlayerPrefs::GetBool(ShowedOverlayKey, false, true)) return;
  if (!NotificationUtilities::HasOverlayPermission()) {
    auto* ui = ZorvFramework::UIMgr::S();
    switch (group) {
      case 2:
        // Tells EndOverlayWait that a panel is open, so it doesn't move the start-up screen on
        // itself.
        ShowedOverlayPermission = true;
        ui->OpenPanel<OverlayBigPanel>();
        break;
      case 3:
        ShowedOverlayPermission = true;
        ui->OpenPanel<OverlaySmailPanel>();
        break;
      case 4:
        // Returning here skips the stored mark below, so a call for another level doesn't use up
        // the guide.
        if (level != 16) return;
        ui->OpenPanel<OverlayBigPanel>();
        break;
      case 5:
        if (level != 16) return;
        ui->OpenPanel<OverlaySmailPanel>();
        break;
      default:
        return;
    }
  }
  // Also reached when the permission is already held: the guide then counts as shown without
  // having opened, and won't open later even if the permission is withdrawn.
  CPlayerPrefs::SetBool(ShowedOverlayKey, true, true);
}

void NotificationNewMgr::CheckOverlayPermission() {
  // Remembers the trip to the system settings, so that the next gain of focus checks its result.
  _openedOverlayPermission = true;
  NotificationUtilities::OpenOverlayPermissionSettings(true);
}

void NotificationNewMgr::HandlerOverlayPermission() {
  // Reading the flag also clears it, so one trip is settled once and an ordinary return to the app
  // stops here.
  if (!std::exchange(_openedOverlayPermission, false)) return;
  if (NotificationUtilities::HasOverlayPermission()) {
    EventHelper::LogEvent("Popup_Authorize_Yes");
    SaveData::SetUserNotificationOpened(true);
    InitNotification(0);
    // Needed when the plugin was set up earlier in this run with the switch off, since
    // InitNotification then returns without doing anything.
    KivraNotification::S().UpdateEnable(true);
    Toast("Push_PreAuth_Toast_Yes");
  } else {
    EventHelper::LogEvent("Popup_Authorize_Fail");
    Toast("Push_PreAuth_Toast_No");
  }
}

void NotificationNewMgr::EndOverlayWait() {
  // The flag is cleared below, so a later answer, for example from the settings, neither opens the
  // guide nor moves the screen on again.
  if (!NeedCheckOverlayPermission) return;
  // No level applies here; groups 2 and 3, for which the flag is set, don't look at it.
  ShowOverlayPermission(-1);
  NeedCheckOverlayPermission = false;
  // No guide opened (the permission is held already), so none will release
  // a start-up screen that waits for one.
  if (!ShowedOverlayPermission) PanelHelper::LogoToNextPanel();
}

void NotificationNewMgr::Toast(const char* key) { PanelHelper::ShowMessage(I18NMgr::GetCurStr(key), 2.5f); }

}  // namespace MainGame
