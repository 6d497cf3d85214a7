#pragma once
// The tile-skin dialog: a row of ten tiles per skin; the marked one is stored
// and redrawn on the board on Confirm. Both buttons return to settings.
#include <string>
#include <vector>

#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/Components/Settings/SettingsCells.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class SkinPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(SkinPanel, BaseDialogPanel, item)
  ZORV_UI_INFO(SkinPanel)
 public:
  Kivra::Ref<SkinItem> item;

  // The skins offered: similar or default, then mahjong and flowers.
  static std::vector<int32_t> OfferedSkins();
  static std::string SkinName(int32_t skin);

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void SkinSelect(int32_t index);
  void OnSkinItemClick(int32_t skin);
  void Confirm();
  int32_t marked() const { return _index; }

 private:
  void BackToSettings();

  int _from = 0;
  int32_t _index = 0;
  std::vector<Kivra::Ref<SkinItem>> _items;

  Kivra::Ref<MyButton> CloseButton;
  Kivra::Ref<MyButton> ConfirmButton;
  Kivra::Ref<Kivra::Node> ListContent;
};

}  // namespace MainGame
