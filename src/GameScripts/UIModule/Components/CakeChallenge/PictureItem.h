#pragma once
// An avatar in its two-colour frame: in leaderboard rows, on the home screen
// and as the cells of the avatar dialog, which share the current pick through
// UserData::SelectUserIconID and the UserProfileUpdated event.
#include <cstdint>

#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/Gradient.h"

namespace MainGame {

class PictureItem : public Kivra::Component {
  KIVRA_COMPONENT(PictureItem, Kivra::Component, background, iconImage, State, SlectImage, NoSlectImage, isShowIcon)
 public:
  Kivra::Ref<ZorvFramework::Gradient> background;
  Kivra::Ref<Kivra::UIImage> iconImage;
  Kivra::Ref<Kivra::UIImage> State;
  Kivra::Sprite SlectImage;
  Kivra::Sprite NoSlectImage;
  // The cell shows the player's own saved avatar.
  bool isShowIcon = false;

  bool isSelectClick = false;
  int32_t ProfileID = 1;

  void Initialize(int32_t IconID, bool IsClick);
  void RefertshIcon(int32_t ID);
  void OnClick();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProfileUpdated(int id, const ZorvFramework::EventParams& args);
  void ShowSelection(bool nativeSize);
  bool _clickBound = false;
};

}  // namespace MainGame
