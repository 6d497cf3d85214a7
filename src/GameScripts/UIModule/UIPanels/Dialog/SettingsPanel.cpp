/*
 * Shows the player's switches and the ways on to language, skin, restore and notification
 * permission. OnPanelOpen lays out the rows for the current test groups, loads the stored states
 * and then wires the controls; each switch writes its setting at once and logs it. Permission
 * answers arrive later through a subscription that is made on demand and ended by the first answer
 * or the close. Repeated taps on one icon start an advertising id check that can open the debug
 * panel.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"

#include "Engine/Scene/Scene.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/NotificationNewMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/DebugPanel/DebugPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/LanguagePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PushPanels.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsDialogs.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SkinPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "ZorvFramework/Scripts/Framework/AudioModule/AudioMgr.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ThreadModule/ThreadMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "device/AdvertisingId/GAIDHelper.h"
#include "device/NativePlugin/DeviceUtilities.h"
#include "device/Notification/KivraNotification.h"

namespace MainGame {

ZORV_REGISTER_PANEL(SettingsPanel, 0, 0)
// Known by name from the start: screens that may not include this header
// open it by its name's hash.
[[maybe_unused]] static const ZorvFramework::UIInfoConfigAttribute* const kSettingsPanelInfo =
    SettingsPanel::UIInfoConfig();
// The Skin node is bound twice, once as the button to tap and once as the preview of the chosen
// skin.
ZORV_BIND_UI(SettingsPanel, {"+Content", &SettingsPanel::Content}, {"+Content/+Close", &SettingsPanel::Close},
             {"+Content/Music/+GmOpenIcon", &SettingsPanel::GmOpenIcon},
             {"+Content/Music/+Music", &SettingsPanel::Music}, {"+Content/Sound/+Sound", &SettingsPanel::Sound},
             {"+Content/+VibrationItem", &SettingsPanel::VibrationItem},
             {"+Content/+VibrationItem/+Vibration", &SettingsPanel::Vibration},
             {"+Content/+NotificationItem", &SettingsPanel::NotificationItem},
             {"+Content/+NotificationItem/+Notification", &SettingsPanel::Notification},
             {"+Content/+NotificationItem/+Notification/+AddCoins", &SettingsPanel::AddCoins},
             {"+Content/+Skin", &SettingsPanel::Skin}, {"+Content/+Skin", &SettingsPanel::SkinPreview},
             {"+Content/+Language", &SettingsPanel::Language}, {"+Content/+Restore", &SettingsPanel::Restore},
             {"+Content/+Version", &SettingsPanel::Version})

using ZorvFramework::AudioMgr;
using ZorvFramework::I18NMgr;
using ZorvFramework::UIArgs;
using ZorvFramework::UIMgr;

namespace {
constexpr const char* kReceivedPushCoins = "user_received_push_coins";
constexpr int kGmTaps = 10;

int Group(const char* key) { return ABTestMgr::S().GetABTestGroup(key); }
const char* State(bool on) { return on ? "on" : "off"; }

// Without a game panel in the scene, as when no level is open, the mode falls back to Normal.
GameMode OpenGameMode() {
  GamePanel* game = Kivra::Scene::Current().FindObjectOfType<GamePanel>();
  return game ? game->GameMode() : GameMode::Normal;
}
}  // namespace

// Gives the dialog's size for its visible rows: 2 rows make 838 + 150 = 988 high, 3 make 1148, and
// 4 or more make 1340.
Kivra::Vec2 SettingsPanel::ContentSize(int rows) {
  const float height = rows >= 4 ? 1190.0f : rows == 3 ? 998.0f : 838.0f;
  return {940, height + 150};
}

// The state parameter is left out of the event when the caller passes none.
void SettingsPanel::Log(const char* event, const char* state) {
  EventParamMap args;
  args["from"] = Kivra::Value(SettingsFromName(_from));
  if (state) args["state"] = Kivra::Value(state);
  EventHelper::LogEvent(event, std::move(args));
}

// The badge needs all three: a test group above 1, push coins not yet received, and no
// notification permission yet. It is evaluated again after a permission answer.
void SettingsPanel::ShowCoinsBadge() {
  if (!AddCoins) return;
  AddCoins->node()->SetActive(Group(ABTestMgr::TestPushCoin) > 1 &&
                              !CPlayerPrefs::GetBool(kReceivedPushCoins, false, true) &&
                              !Tarvo::Notification::NotificationUtilities::HasNotificationPermission());
}

void SettingsPanel::OnPanelOpen(const UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  _from = ZorvFramework::EventArg<int>(args, 0, 0);

  // Rows.
  const bool vibration = Group(ABTestMgr::TestShock) == 2 || Group(ABTestMgr::TEST_Shockoff) == 2;
  const bool notification = NotificationNewMgr::HasNotification();
  if (VibrationItem) VibrationItem->SetActive(vibration);
  if (NotificationItem) {
    NotificationItem->SetActive(notification);
    // With the vibration row hidden, the notification row moves into its place so that no gap is
    // left.
    if (notification && !vibration && VibrationItem) NotificationItem->SetLocalPosition(VibrationItem->localPosition());
  }
  // Music and sound always count as 2 rows; with one optional row the sum is 3.
  if (Content && Content->rectTransform())
    Content->rectTransform()->SetSizeDelta(ContentSize(2 + int(vibration) + int(notification)));
  if (notification) ShowCoinsBadge();

  // Switches.
  AudioMgr* audio = AudioMgr::S();
  // The switches get their starting state before their listeners are added below, so loading a
  // state cannot write or log it as a player's change.
  if (Music) Music->Init(audio && audio->isMusicEnable());
  if (Sound) Sound->Init(audio && audio->isSoundEnable());
  if (Vibration) Vibration->Init(SaveData::Vibration());
  if (Notification) Notification->Init(SaveData::UserNotificationOpened());

  if (Version)
    Version->text = I18NMgr::GetCurStr("Setting_Version") + ": " + Tarvo::Tools::AppUtilities::GetAppVersionName();
  if (SkinPreview) SkinPreview->Init(SaveData::UserSkin());

  Kivra::Ref<SettingsPanel> self(this);
  // Each way out goes with the close: none while the dialog refuses to close.
  OnButtonClick(Close.Get(), this, [self] {
    if (self->isAnimating()) return;
    self->Log("Setting_Close");
    self->CloseSelfPanel();
    ZorvFramework::EnumEventSystem::S().Send(GameEvent::DialogClosed);
  });
  OnButtonClick(Language.Get(), this, [self] {
    if (self->isAnimating()) return;
    self->Log("Setting_Language");
    UIMgr::S()->OpenPanel<LanguagePanel>(UIArgs{self->_from});
    self->CloseSelfPanel();
  });
  OnButtonClick(Skin.Get(), this, [self] {
    if (self->isAnimating()) return;
    EventHelper::LogEvent("Setting_Edit_Tileset_Click");
    UIMgr::S()->OpenPanel<SkinPanel>(UIArgs{self->_from});
    self->CloseSelfPanel();
  });
  // Unlike the buttons above, this one leaves the dialog open, so it needs no check for a running
  // animation.
  OnButtonClick(Restore.Get(), this, [self] {
    self->Log("Setting_Restore");
    PurchaseHelper::S().PurchaseRestored(self->_from);
  });
  OnButtonClick(AddCoins.Get(), this, [self] {
    // Subscribes before the guide opens, so that an answer given there is heard.
    self->Subscribe();
    UIMgr::S()->OpenPanel<PushSmallGuidePanel>(UIArgs{1});
  });
  OnButtonClick(GmOpenIcon.Get(), this, [self] { self->OnGmIconClick(); });
  if (Music)
    Music->OnSwitchStateChange.Add(this, [self](bool on) {
      if (AudioMgr* a = AudioMgr::S()) a->SetMusicEnable(on);
      AudioHelper::S().FadeInBGM(5);
      // Logs the state read back from the audio manager rather than the switch's value, so without
      // a manager the event says "off".
      self->Log("Setting_Music", State(AudioMgr::S() && AudioMgr::S()->isMusicEnable()));
    });
  if (Sound)
    Sound->OnSwitchStateChange.Add(this, [self](bool on) {
      if (AudioMgr* a = AudioMgr::S()) a->SetSoundEnable(on);
      self->Log("Setting_Sound", State(AudioMgr::S() && AudioMgr::S()->isSoundEnable()));
    });
  if (Vibration)
    Vibration->OnSwitchStateChange.Add(this, [self](bool on) {
      SaveData::SetVibration(on);
      self->Log("Setting_Vibration", State(SaveData::Vibration()));
    });
  if (Notification)
    Notification->OnSwitchStateChange.Add(this, [self](bool on) {
      if (on) {
        // The subscription must come before the request, or a prompt answer could be missed.
        self->Subscribe();
        NotificationNewMgr::S()->OpenNotification();
        self->Log("Notification_Click_Open");
      } else {
        NotificationNewMgr::S()->CloseNotification();
        self->Log("Notification_Click_Close");
      }
    });

  // Logged only when the opener passed exactly one argument; opening without any still works, with
  // _from at 0, which is logged as "None".
  if (args.size() == 1) Log("Setting_Show");
  GmClickNmuber = 0;
}

void SettingsPanel::Subscribe() {
  // The flag keeps a single listener however often the switch or the badge is tapped, so one
  // answer is handled once.
  if (std::exchange(_subscribed, true)) return;
  if (NotificationNewMgr* m = NotificationNewMgr::S())
    m->OnNotificationPermissionChange.Add(this, &SettingsPanel::OnNotificationPermissionChange);
}

void SettingsPanel::Unsubscribe() {
  // Does nothing without a subscription, so the answer handler and OnClose may both call it.
  if (!std::exchange(_subscribed, false)) return;
  if (NotificationNewMgr* m = NotificationNewMgr::S())
    m->OnNotificationPermissionChange.Remove(this, &SettingsPanel::OnNotificationPermissionChange);
}

void SettingsPanel::OnNotificationPermissionChange(bool hasPermission) {
  // One subscription serves one answer; the next tap that asks for permission subscribes again.
  Unsubscribe();
  // Brings the switch in line with the real answer: turned on by the player but refused by the
  // system, it goes back to off.
  if (Notification && Notification->Enable() != hasPermission) Notification->UpdateEnable(hasPermission, true);
  // Groups up to 1 have no push coins, so for them the answer changes the switch and shows neither
  // toast nor reward.
  if (Group(ABTestMgr::TestPushCoin) <= 1) return;
  if (!hasPermission) {
    PanelHelper::ShowMessage(I18NMgr::GetCurStr("Push_PreAuth_Toast_No"), 2.5f);
    return;
  }
  // Must follow the answer: once permission is granted, the badge's condition fails and it
  // disappears.
  ShowCoinsBadge();
  if (!CPlayerPrefs::GetBool(kReceivedPushCoins, false, true))
    UIMgr::S()->OpenPanel<PushRewardPanel>();
  else
    PanelHelper::ShowMessage(I18NMgr::GetCurStr("Push_PreAuth_Toast_Yes"), 2.5f);
}

void SettingsPanel::OnGmIconClick() {
  // The count goes up before the test, so nine taps return here and the tenth goes on. Resetting
  // it then means another ten taps for the next try.
  if (++GmClickNmuber < kGmTaps) return;
  GmClickNmuber = 0;
  // The answer may come on the reader's own thread: hand it to the main one.
  Kivra::Ref<ZorvFramework::ThreadMgr> main(ZorvFramework::ThreadMgr::S());
  Kivra::Own<SettingsPanel> self(this);
  Tarvo::Tools::GAIDHelper::GetGAID([main, self](const std::optional<std::string>& id, bool) {
    if (!main) return;
    main->RunOnKivraThread(ZorvFramework::ThreadAction::Bound(self.Get(), [self, id] { self->OnAdvertisingId(id); }));
  });
}

// Opens the debug panel when the device's advertising id equals the configured tester id. A
// missing id, an unset tester id or a mismatch ends without any message.
void SettingsPanel::OnAdvertisingId(const std::optional<std::string>& id) {
  // An unset tester id matches nobody.
  const std::string& tester = GameSettings::Get("gmUnlockAdvertisingId");
  if (!id || tester.empty() || *id != tester) return;
  PanelHelper::ShowMessage("Open GM", 2.5f);
  // Passes on the mode of the running game, read while the game panel can still be found in the
  // scene.
  UIMgr::S()->OpenPanel<DebugPanel>(UIArgs{OpenGameMode()});
  CloseSelfPanel();
}

void SettingsPanel::OnClose() {
  BaseDialogPanel::OnClose();
  // An answer that comes after the close must not reach a dialog that is gone.
  Unsubscribe();
}

}  // namespace MainGame
