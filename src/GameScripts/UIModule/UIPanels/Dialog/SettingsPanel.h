#pragma once
// The settings dialog: music, sound, vibration and notification switches,
// the tile skin and language entries, restoring purchases, the version, the
// coins offered for allowing notifications, and ten taps on a hidden icon
// that open the debug panel on a tester's device.
#include <optional>
#include <string>

#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/Components/Common/SettingSwitch.h"
#include "GameScripts/UIModule/Components/Settings/SettingsCells.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

class SettingsPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(SettingsPanel, BaseDialogPanel)
  ZORV_UI_INFO(SettingsPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;

  int From() const { return _from; }
  int GmClickNmuber = 0;

  // The body's size for 2, 3 or 4 switch rows.
  static Kivra::Vec2 ContentSize(int rows);
  void OnNotificationPermissionChange(bool hasPermission);
  // The advertising id's answer, on the main thread.
  void OnAdvertisingId(const std::optional<std::string>& id);

 private:
  void ShowCoinsBadge();
  void Subscribe();
  void Unsubscribe();
  void OnGmIconClick();
  void Log(const char* event, const char* state = nullptr);

  int _from = 0;
  bool _subscribed = false;

  Kivra::Ref<Kivra::Node> Content;
  Kivra::Ref<MyButton> Close;
  Kivra::Ref<MyButton> GmOpenIcon;
  Kivra::Ref<SettingSwitch> Music;
  Kivra::Ref<SettingSwitch> Sound;
  Kivra::Ref<Kivra::Node> VibrationItem;
  Kivra::Ref<SettingSwitch> Vibration;
  Kivra::Ref<Kivra::Node> NotificationItem;
  Kivra::Ref<SettingSwitch> Notification;
  Kivra::Ref<MyButton> AddCoins;
  Kivra::Ref<MyButton> Skin;
  Kivra::Ref<SettingsSkin> SkinPreview;
  Kivra::Ref<MyButton> Language;
  Kivra::Ref<MyButton> Restore;
  Kivra::Ref<ZorvFramework::MyMeshText> Version;
};

}  // namespace MainGame
