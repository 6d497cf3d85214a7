/*
 * Reads from its first opening argument whether it was reached from an ending, and handles the
 * home tap by that. After an ending the tap sends ToHome on the event bus and is logged; otherwise
 * it only removes the effect and closes.
 */
#include "GameScripts/UIModule/UIPanels/Main/PassAllPanel.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace MainGame {

ZORV_REGISTER_PANEL(PassAllPanel, 0, 0)
ZORV_BIND_UI(PassAllPanel, {"Content/+Home", &PassAllPanel::Home})

void PassAllPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  // Opened from home without an argument: not from an ending.
  _fromEnding = false;
  // The pointer form of any_cast gives null for another type, such as an int, so the flag then
  // stays false and nothing is thrown.
  if (!args.empty())
    if (const bool* b = std::any_cast<bool>(&args[0])) _fromEnding = *b;
  if (Home) Home->onClick.Add(this, &PassAllPanel::OnHomeClick);
  if (_fromEnding) EventHelper::LogEvent("All_Level_Finish_Page_Show");
}

void PassAllPanel::OnHomeClick() {
  // A second tap finds true and returns, so ToHome is not sent twice.
  if (std::exchange(_left, true)) return;
  if (_fromEnding) ZorvFramework::EnumEventSystem::S().Send(GameEvent::ToHome);
  PanelHelper::RemoveEffect();
  CloseSelfPanel();
  if (_fromEnding) EventHelper::LogEvent("All_Level_Finish_Page_Click_Home");
}

void PassAllPanel::DoClose() {
  PanelHelper::RemoveEffect();
  CloseSelfPanel();
}

}  // namespace MainGame
