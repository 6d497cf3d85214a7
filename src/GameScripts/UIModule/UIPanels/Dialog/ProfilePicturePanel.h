#pragma once
// The avatar and name dialog: twelve avatars to pick from and the player's
// name, both saved together on Continue.
#include <string_view>

#include "Engine/UI/Widgets/InputField.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/UIModule/Components/CakeChallenge/PictureItem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class ProfilePicturePanel : public BaseDialogPanel {
  KIVRA_COMPONENT(ProfilePicturePanel, BaseDialogPanel)
  ZORV_UI_INFO(ProfilePicturePanel)
 public:
  static constexpr int32_t kAvatarCount = 12;

  void AutoUIInit() override;
  void OnUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

  // One or more word characters of any script, and no blocked word inside.
  static bool IsValidUsername(std::string_view username);

 private:
  void OnContinue();
  bool Close();

  Kivra::Ref<Kivra::Button> Close_;
  Kivra::Ref<Kivra::Button> Continue;
  Kivra::Ref<PictureItem> Preview;
  Kivra::Ref<Kivra::InputField> UserName;
  Kivra::Ref<Kivra::Node> Grid;
  bool _closing = false;
};

}  // namespace MainGame
