/*
 * Draws an avatar with its frame colours and keeps it in step with the profile event. A tap on a
 * selectable cell stores its id in the shared UserData::SelectUserIconID and sends
 * UserProfileUpdated. Enabled cells receive that event and redraw their mark or their picture,
 * depending on their mode.
 */
#include "GameScripts/UIModule/Components/CakeChallenge/PictureItem.h"

#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UserData.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(PictureItem)

void PictureItem::Initialize(int32_t IconID, bool IsClick) {
  ProfileID = IconID;
  RefertshIcon(IconID);
  isSelectClick = IsClick;
  UserData* user = UserData::S();
  if (State) {
    // The first mark goes by the saved avatar; later ones, in ShowSelection, go by the pending
    // choice.
    State->sprite = IsClick && user && user->UserIconID() == ProfileID ? SlectImage : NoSlectImage;
    if (!isShowIcon) State->SetNativeSize();
  }
  // IsClick is tested before the flag is set, so a cell first filled as not clickable can still
  // bind later, and refilling never adds a second listener.
  if (IsClick && !std::exchange(_clickBound, true)) {
    if (auto* button = node()->GetComponent<MyButton>())
      button->onClick.Add(this, [this] { OnClick(); });
    else if (auto* plain = node()->GetComponent<Kivra::Button>())
      plain->onClick.Add(this, [this] { OnClick(); });
  }
}

void PictureItem::RefertshIcon(int32_t ID) {
  if (iconImage) iconImage->sprite = CakeChallenge_Handle::GetIconWithId(ID);
  if (background) {
    CakeChallenge_Handle::GetIconColor(ID, background->topColor, background->bottomColor);
    // Off and on again, so that the frame redraws with its new colours.
    background->SetEnabled(false);
    background->SetEnabled(true);
  }
}

void PictureItem::OnClick() {
  if (ProfileID == UserData::SelectUserIconID) return;
  // Stored before the event goes out, because the handlers read it. The false tells them that the
  // choice is not saved yet.
  UserData::SelectUserIconID = ProfileID;
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::UserProfileUpdated, ZorvFramework::EventParams{false});
  EventHelper::LogEvent("Avatar_Pop_Show");
}

void PictureItem::OnEnable() {
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::UserProfileUpdated,
                                               ZorvFramework::OnEvent(this, &PictureItem::OnProfileUpdated));
}

void PictureItem::OnDisable() {
  ZorvFramework::EnumEventSystem::S().UnRegister(GameEvent::UserProfileUpdated,
                                                 ZorvFramework::OnEvent(this, &PictureItem::OnProfileUpdated));
}

void PictureItem::ShowSelection(bool nativeSize) {
  if (!State) return;
  State->sprite = ProfileID == UserData::SelectUserIconID ? SlectImage : NoSlectImage;
  if (nativeSize) State->SetNativeSize();
}

void PictureItem::OnProfileUpdated(int id, const ZorvFramework::EventParams& args) {
  (void)id;
  const bool saved = ZorvFramework::EventArg<bool>(args, 0);
  // A cell that shows the saved avatar ignores a mere choice and reloads once the event carries
  // true. Selectable cells just move their mark, and the rest preview the choice at once.
  if (isShowIcon) {
    if (saved)
      if (UserData* user = UserData::S()) RefertshIcon(user->UserIconID());
  } else if (isSelectClick) {
    ShowSelection(true);
  } else {
    RefertshIcon(UserData::SelectUserIconID);
  }
}

}  // namespace MainGame
