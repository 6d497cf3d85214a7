#pragma once
// The prompts for the notification and draw-over-other-apps permissions, and
// the one-time coins for allowing notifications.
#include <string>

#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

// The big prompt of level 16: Claim leads to the small prompt; a grant pays
// the coins once, a refusal leaves it open to try again.
class PushGuidePanel : public BaseDialogPanel {
  KIVRA_COMPONENT(PushGuidePanel, BaseDialogPanel)
  ZORV_UI_INFO(PushGuidePanel)
 public:
  static constexpr const char* ShowedKey = "user_showed_push_guide";
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;
  void OnNotificationPermissionChange(bool hasPermission);

 private:
  Kivra::Ref<MyButton> CloseButton;
  Kivra::Ref<MyButton> Claim;
};

// The small prompt right before the system's request; args[0] is its origin.
class PushSmallGuidePanel : public BaseDialogPanel {
  KIVRA_COMPONENT(PushSmallGuidePanel, BaseDialogPanel)
  ZORV_UI_INFO(PushSmallGuidePanel)
 public:
  // "gamestart", "setting", "bigpop", else "none".
  static std::string OriginName(int from);
  static std::string TimesKey(int from) { return "push_pop_show_times_" + OriginName(from); }
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

 private:
  int _from = 0;
  EventParamMap _params;
  Kivra::Ref<ZorvFramework::MyMeshText> Title;
  Kivra::Ref<ZorvFramework::MyMeshText> Message;
  Kivra::Ref<MyButton> Dont;
  Kivra::Ref<MyButton> Allow;
  Kivra::Ref<ZorvFramework::MyMeshText> DontText;
  Kivra::Ref<ZorvFramework::MyMeshText> AllowText;
};

// 50 coins, granted as it opens; the coin displays count up as it leaves.
class PushRewardPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(PushRewardPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(PushRewardPanel)
 public:
  static constexpr int PushRewardCount = 50;
  static constexpr const char* ReceivedKey = "user_received_push_coins";
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

 private:
  Kivra::Routine Play();
  Kivra::Ref<Kivra::Node> Reward;
  Kivra::Ref<Kivra::Node> ContentNode;
  Kivra::Ref<Kivra::CanvasGroup> ContentGroup;
  Kivra::Ref<ZorvFramework::MyMeshText> Count;
};

// The full-screen guide to the draw-over-other-apps settings.
class OverlayBigPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(OverlayBigPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(OverlayBigPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

 private:
  Kivra::Ref<MyButton> Skip;
  Kivra::Ref<MyButton> Continue;
  Kivra::Ref<Kivra::Node> ContentNode;
};

// Its dialog twin.
class OverlaySmailPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(OverlaySmailPanel, BaseDialogPanel)
  ZORV_UI_INFO(OverlaySmailPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

 private:
  Kivra::Ref<MyButton> CloseButton;
  Kivra::Ref<MyButton> Continue;
};

}  // namespace MainGame
