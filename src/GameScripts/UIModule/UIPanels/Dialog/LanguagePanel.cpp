/*
 * Fills the dialog by cloning one template row per offered language, then waits for the end of the
 * frame to scroll the row of the current language to the middle. Two values carry the state:
 * _language is what was in force at opening, _select is the latest pick, and nothing outside the
 * dialog changes until Confirm compares the two. Both ways out open the settings dialog before
 * closing this one and hand back _from, so the settings keep the origin they were first opened
 * with.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/LanguagePanel.h"

#include <algorithm>

#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Template.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/NotificationNewMgr.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsDialogs.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(LanguagePanel, 0, 0)
ZORV_BIND_UI(LanguagePanel, {"Content/+Close", &LanguagePanel::CloseButton},
             {"Content/+Confirm", &LanguagePanel::ConfirmButton}, {"Content/+LanguageItem", &LanguagePanel::Item},
             {"Content/+Language_ScrollView", &LanguagePanel::ScrollView},
             {"Content/+Language_ScrollView/Viewport/+ItemContent", &LanguagePanel::ItemContent})

using ZorvFramework::AllLanguage;
using ZorvFramework::I18NMgr;
using ZorvFramework::UIArgs;

const std::vector<AllLanguage>& LanguagePanel::AvailableLanguages() {
  static const std::vector<AllLanguage> offered{
      AllLanguage::English, AllLanguage::Spanish,    AllLanguage::Indonesian, AllLanguage::Portuguese,
      AllLanguage::French,  AllLanguage::Vietnamese, AllLanguage::Malaysia,   AllLanguage::Turkish,
      AllLanguage::Russian, AllLanguage::Thai,       AllLanguage::Ukrainian,  AllLanguage::German,
      AllLanguage::Italian, AllLanguage::Japanese,   AllLanguage::Korean};
  return offered;
}

// Turns the row's place into a scroll fraction t measured from the top, then flips it, because 1
// is the top. With content 1500, viewport 600 and a row 100 high at y -700, t is (50 + 700 - 300)
// / 900 = 0.5, so the result is 0.5. A row at y -50 gives a negative t and stays at 1; one at y
// -1450 gives t above 1 and is held at 0.
float LanguagePanel::CentredPosition(float contentHeight, float viewportHeight, float rowY, float rowHeight) {
  // A list no taller than its window has nowhere to scroll.
  if (contentHeight <= viewportHeight) return 1;
  const float t = (rowHeight / 2 - rowY - viewportHeight / 2) / (contentHeight - viewportHeight);
  return t < 0 ? 1 : 1 - std::min(t, 1.0f);
}

void LanguagePanel::OnPanelOpen(const UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  _language = _select = I18NMgr::S().language();
  _from = ZorvFramework::EventArg<int>(args, 0, 0);
  Kivra::Ref<LanguagePanel> self(this);
  OnButtonClick(CloseButton.Get(), this, [self] { self->BackToSettings(); });
  OnButtonClick(ConfirmButton.Get(), this, [self] { self->Confirm(); });
  EventHelper::LogEvent("Setting_Language_Show", "from", Kivra::Value(SettingsFromName(_from)));

  const auto& offered = AvailableLanguages();
  _languageItems.clear();
  // Stays 0 when the current language is not among those offered: the list then shows its first
  // row and none is marked.
  targetIndex = 0;
  if (Item && ItemContent) {
    for (size_t i = 0; i < offered.size(); ++i) {
      Kivra::Own<Kivra::Node> row = Kivra::Clone(Item->node(), ItemContent.Get());
      row->SetName(std::string(Kivra::EnumName(offered[i])));  // each row its own path
      row->SetActive(true);
      auto* item = row->GetComponent<LanguageItem>();
      item->Init(offered[i], offered[i] == _language);
      // Rows are stored in the order of the offered list, so targetIndex serves as an index into
      // both.
      _languageItems.emplace_back(item);
      if (offered[i] == _language) targetIndex = int(i);
    }
    Item->node()->SetActive(false);
  }
  ScrollToCurrent();
}

Kivra::Routine LanguagePanel::ScrollToCurrent() {
  // The rows were only just created; their sizes and positions are read after this frame's layout,
  // not before it.
  co_await Kivra::EndOfFrame();
  if (!ScrollView || !ItemContent || targetIndex >= int(ItemContent->childCount())) co_return;
  Kivra::Node* row = _languageItems.empty() ? nullptr : _languageItems[size_t(targetIndex)]->node();
  Kivra::RectTransform* content = ItemContent->rectTransform();
  Kivra::RectTransform* viewport =
      ScrollView->viewport ? ScrollView->viewport.Get() : ScrollView->node()->rectTransform();
  if (!row || !content || !viewport || !row->rectTransform()) co_return;
  ScrollView->SetVerticalNormalizedPosition(CentredPosition(
      content->rect().height, viewport->rect().height, row->localPosition().y, row->rectTransform()->rect().height));
}

void LanguagePanel::SelectLanguage(AllLanguage language) {
  _select = language;
  // Every row is refreshed, not just the tapped one, so the earlier mark goes out as the new one
  // comes on.
  for (auto& item : _languageItems)
    if (item) item->UpdateSelected(item->languageType == language);
}

void LanguagePanel::Confirm() {
  // The choice goes with the close: none while the dialog refuses to close.
  if (isAnimating()) return;
  // The language changes before the settings dialog opens, so that dialog is built with the new
  // one. Confirming the language already in force skips the change but still returns and logs.
  if (_select != _language) {
    I18NMgr::S().ChangeLanguage(_select);
    if (NotificationNewMgr* m = NotificationNewMgr::S()) m->UpdateLanguage();
  }
  ZorvFramework::UIMgr::S()->OpenPanel<SettingsPanel>(UIArgs{_from, 0});
  CloseSelfPanel();
  EventParamMap args;
  args["from"] = Kivra::Value(SettingsFromName(_from));
  args["language"] = Kivra::Value(std::string(Kivra::EnumName(_select)));
  EventHelper::LogEvent("Setting_Language_Confirm", std::move(args));
}

void LanguagePanel::BackToSettings() {
  if (isAnimating()) return;
  ZorvFramework::UIMgr::S()->OpenPanel<SettingsPanel>(UIArgs{_from, 0});
  CloseSelfPanel();
}

}  // namespace MainGame
