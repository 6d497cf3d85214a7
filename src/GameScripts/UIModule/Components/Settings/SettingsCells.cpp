/*
 * Fills the rows and tile previews of the settings dialogs. A language row sends its tap up to the
 * LanguagePanel above it, while a skin row reports through a callback set by its owner. Both skin
 * cells build their previews with AddTilePreviews, which clones a CardItem template; the clone
 * picks its icon by id and skin and its frame by experiment group.
 */
#include "GameScripts/UIModule/Components/Settings/SettingsCells.h"

#include "Engine/Scene/Template.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/TileHelper.h"
#include "GameScripts/UIModule/UIPanels/Dialog/LanguagePanel.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(LanguageItem)
KIVRA_REGISTER_COMPONENT(CardItem)
KIVRA_REGISTER_COMPONENT(SettingsSkin)
KIVRA_REGISTER_COMPONENT(SkinItem)

using ZorvFramework::AllLanguage;

std::string LanguageItem::GetLanguageName(AllLanguage language) {
  switch (language) {
    case AllLanguage::Spanish:
      return "Español";
    case AllLanguage::Indonesian:
      return "Indonesian";
    case AllLanguage::Portuguese:
      return "Português";
    case AllLanguage::French:
      return "Français";
    case AllLanguage::Vietnamese:
      return "Tiếng Việt";
    case AllLanguage::Malaysia:
      return "Bahasa Melayu";
    case AllLanguage::Turkish:
      return "Türkçe";
    case AllLanguage::Russian:
      return "Русский";
    case AllLanguage::Thai:
      return "ภาษาไทย";
    case AllLanguage::Ukrainian:
      return "Українська";
    case AllLanguage::German:
      return "Deutsch";
    case AllLanguage::Italian:
      return "Italiano";
    case AllLanguage::Japanese:
      return "日本語";
    case AllLanguage::Korean:
      return "한국어";
    case AllLanguage::SimplifiedChinese:
      return "简体中文";
    case AllLanguage::TraditionalChinese:
      return "繁體中文";
    default:
      return "English";  // Polish, Romanian and Bulgarian too
  }
}

void LanguageItem::Init(AllLanguage type, bool isSelected) {
  languageType = type;
  if (languageNameText) languageNameText->text = GetLanguageName(type);
  // Init may run again on the same row with another language; _wired keeps the click handler from
  // being added twice, which would select the language twice per tap.
  if (background && !std::exchange(_wired, true))
    if (auto* button = background->node()->GetComponent<MyButton>()) button->onClick.Add(this, &LanguageItem::OnClick);
  UpdateSelected(isSelected);
}

void LanguageItem::OnClick() {
  if (auto* panel = node()->GetComponentInParent<LanguagePanel>()) panel->SelectLanguage(languageType);
}

void LanguageItem::UpdateSelected(bool isSelected) {
  if (!background) return;
  background->sprite = isSelected ? selectedSprite : normalSprite;
  if (tick) tick->SetActive(isSelected);
}

Kivra::Sprite CardItem::BackgroundSprite() const {
  // The wood experiment wins: in its group 3 the tile-background group is not looked at.
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 3) return wood;
  switch (ABTestMgr::S().GetABTestGroup(ABTestMgr::TestTileBg)) {
    case 2:
      return ice1;
    case 3:
      return ice2;
    case 4:
      return ice3;
    case 5:
      return ice4;
    default:
      return normal;
  }
}

void CardItem::Init(int32_t id, int32_t skin) {
  if (icon) icon->sprite = TileHelper::GetTileIconWithId(id, skin);
  if (background) background->sprite = BackgroundSprite();
}

void AddTilePreviews(CardItem* item, Kivra::Node* content, int32_t skin, size_t count) {
  if (!item || !content) return;
  const std::vector<int32_t> ids = TileHelper::GetTileColors(skin, false);
  // Stops at the shorter of the two: a count of 10 with 6 ids gives 6 cards. A further call adds
  // to what content already holds.
  for (size_t k = 0; k < count && k < ids.size(); ++k) {
    Kivra::Own<Kivra::Node> copy = Kivra::Clone(item->node(), content);
    copy->SetName("Card" + std::to_string(k));
    // The template is hidden, so its clone must be switched on.
    copy->SetActive(true);
    if (auto* card = copy->GetComponent<CardItem>()) card->Init(ids[k], skin);
  }
}

void SettingsSkin::Init(int32_t skin) { AddTilePreviews(item.Get(), content.Get(), skin, 3); }

void SkinItem::Init(int32_t skin, bool sel) {
  _skin = skin;
  UpdateSelect(sel);
  AddTilePreviews(item.Get(), content.Get(), skin, 10);
}

void SkinItem::Start() {
  if (button)
    button->onClick.Add(this, [this] {
      // Skin and callback are read at click time, so Init and the owner may set them after Start.
      if (OnSkinItemClick) OnSkinItemClick(_skin);
    });
}

void SkinItem::UpdateSelect(bool sel) {
  if (select) select->SetActive(sel);
}

}  // namespace MainGame
