#pragma once
// The language dialog: fifteen languages, the current one marked and scrolled
// into the middle; a pick applies on Confirm. Both buttons return to settings.
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/UI/Widgets/ScrollRect.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/Components/Settings/SettingsCells.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class LanguagePanel : public BaseDialogPanel {
  KIVRA_COMPONENT(LanguagePanel, BaseDialogPanel)
  ZORV_UI_INFO(LanguagePanel)
 public:
  // The languages offered, in display order.
  static const std::vector<ZorvFramework::AllLanguage>& AvailableLanguages();
  // The vertical position that centres a row: 1 is the top.
  static float CentredPosition(float contentHeight, float viewportHeight, float rowY, float rowHeight);

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void SelectLanguage(ZorvFramework::AllLanguage language);
  ZorvFramework::AllLanguage selected() const { return _select; }
  void Confirm();

 private:
  Kivra::Routine ScrollToCurrent();
  void BackToSettings();

  ZorvFramework::AllLanguage _language = ZorvFramework::AllLanguage::English;
  ZorvFramework::AllLanguage _select = ZorvFramework::AllLanguage::English;
  int _from = 0;
  std::vector<Kivra::Ref<LanguageItem>> _languageItems;
  int targetIndex = 0;

  Kivra::Ref<MyButton> CloseButton;
  Kivra::Ref<MyButton> ConfirmButton;
  Kivra::Ref<LanguageItem> Item;
  Kivra::Ref<Kivra::ScrollRect> ScrollView;
  Kivra::Ref<Kivra::Node> ItemContent;
};

}  // namespace MainGame
