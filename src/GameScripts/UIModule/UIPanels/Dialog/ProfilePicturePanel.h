#pragma once
// The avatar and name dialog: twelve avatars to pick from and the player's
// name, both saved together on Continue.
#include <string_view>

#include "Engine/UI/Widgets/InputField.h"
#include "GameScripts/UIModule/Components/CakeChallenge/PictureItem.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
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

  Kivra::Ref<MyButton> Close_;
  Kivra::Ref<MyButton> Continue;
  Kivra::Ref<PictureItem> Preview;
  Kivra::Ref<Kivra::InputField> UserName;
  Kivra::Ref<Kivra::Node> Grid;
  bool _closing = false;
};

}  // namespace MainGame
