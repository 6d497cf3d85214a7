/*
 * Edits a draft of the player's profile and writes it to the user data only on Continue. The draft
 * name lives in the input field and the draft avatar in the static UserData::SelectUserIconID,
 * which is reset to the saved icon at each opening. Continue checks the name, saves both values,
 * announces the update and then leaves through the same Close as the close button.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/ProfilePicturePanel.h"

#include <array>

#include "Engine/Scene/Template.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Text.h"

namespace MainGame {

ZORV_REGISTER_PANEL(ProfilePicturePanel, 0, 0)
ZORV_BIND_UI(ProfilePicturePanel, {"Content/+Close", &ProfilePicturePanel::Close_},
             {"Content/+Continue", &ProfilePicturePanel::Continue},
             {"Content/Image/+PictureItem", &ProfilePicturePanel::Preview},
             {"Content/Image/+UserName", &ProfilePicturePanel::UserName},
             {"Content/view/Scroll View/Viewport/+Content", &ProfilePicturePanel::Grid})

namespace {
// Matched inside longer words too, so a harmless name can be refused.
constexpr std::array<std::string_view, 17> kBlockedWords = {"fuck",  "shit",    "bitch",   "cunt",   "dick", "cock",
                                                            "pussy", "asshole", "bastard", "whore",  "slut", "wank",
                                                            "twat",  "prick",   "penis",   "vagina", "nazi"};
}  // namespace

// The pattern must match the whole name, so an empty name and "Blue Fox" with its space both fail.
// The word search runs on a lower-case copy: "Peacock" becomes "peacock", contains "cock" and is
// refused.
bool ProfilePicturePanel::IsValidUsername(std::string_view username) {
  if (!CustomExtensions::IsWholeMatch(username, "^\\w+$")) return false;
  const std::string lower = CustomExtensions::ToLower(username);
  for (std::string_view word : kBlockedWords)
    if (lower.find(word) != std::string::npos) return false;
  return true;
}

void ProfilePicturePanel::OnUIInit() {
  BaseDialogPanel::OnUIInit();
  if (Close_) Close_->onClick.Add(this, [this] { Close(); });
  if (Continue) Continue->onClick.Add(this, [this] { OnContinue(); });
}

void ProfilePicturePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  UserData* user = UserData::S();
  // Without this reset, Continue could save a pick left over from an earlier opening that was
  // closed without confirming.
  UserData::SelectUserIconID = user->UserIconID();
  if (UserName) UserName->SetTextWithoutNotify(user->UserName());
  if (Preview) Preview->Initialize(user->UserIconID(), false);
  // The preview doubles as the template for the grid, so without it there are no cells to clone.
  if (!Preview || !Grid) return;
  // Avatar ids start at 1, so the last one equals kAvatarCount.
  for (int32_t id = 1; id <= kAvatarCount; ++id) {
    Kivra::Own<Kivra::Node> cell = Kivra::Clone(Preview->node(), Grid.Get());
    cell->SetName("Avatar" + std::to_string(id));
    cell->SetLocalScale(Kivra::Vec3(1));
    cell->SetActive(true);
    cell->GetComponent<PictureItem>()->Initialize(id, true);
  }
}

// Returns whether this call closed the dialog. Setting _closing first keeps a second tap from
// closing and logging again.
bool ProfilePicturePanel::Close() {
  if (_closing || isAnimating()) return false;
  _closing = true;
  CloseSelfPanel();
  EventHelper::LogEvent("Avatar_Pop_Close");
  return true;
}

void ProfilePicturePanel::OnContinue() {
  // The new name goes with the close: none while the dialog refuses to close.
  if (_closing || isAnimating()) return;
  const std::string name = UserName ? UserName->text : std::string();
  // A refused name saves nothing, not even the avatar, and leaves the dialog open for another try.
  if (!IsValidUsername(name)) {
    PanelHelper::ShowMessage(ZorvFramework::I18NMgr::GetCurStr("Avater_Tips"), 2.5f);
    return;
  }
  UserData* user = UserData::S();
  user->SetUserName(name);
  user->SetUserIconID(UserData::SelectUserIconID);
  // Sent after both values are stored, so a listener that reads the user data finds the new ones.
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::UserProfileUpdated, ZorvFramework::EventParams{true});
  // Close logs its own event, so a confirmed change is logged as a close and then as a confirm.
  if (!Close()) return;
  EventHelper::LogEvent("Avatar_Pop_Confirm",
                        {{"name", Kivra::Value(user->UserName())}, {"avatarid", Kivra::Value(user->UserIconID())}});
}

}  // namespace MainGame
