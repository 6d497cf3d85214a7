#pragma once
// The cells of the settings dialogs: a language row, a tile preview, the
// settings dialog's three-tile preview of the skin, and a skin row of ten.
#include <functional>
#include <string>

#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/AllLanguage.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

class LanguageItem : public Kivra::Component {
  KIVRA_COMPONENT(LanguageItem, Kivra::Component, background, tick, normalSprite, selectedSprite, languageNameText)
 public:
  Kivra::Ref<Kivra::UIImage> background;  // the row's button sits on the same node
  Kivra::Ref<Kivra::Node> tick;
  Kivra::Sprite normalSprite;
  Kivra::Sprite selectedSprite;
  Kivra::Ref<ZorvFramework::MyMeshText> languageNameText;
  ZorvFramework::AllLanguage languageType = ZorvFramework::AllLanguage::Unknown;

  // Taps go to the language dialog the row lies in.
  void Init(ZorvFramework::AllLanguage type, bool isSelected);
  void UpdateSelected(bool isSelected);
  static std::string GetLanguageName(ZorvFramework::AllLanguage language);

 private:
  void OnClick();
  bool _wired = false;
};

class CardItem : public Kivra::Component {
  KIVRA_COMPONENT(CardItem, Kivra::Component, background, icon, normal, ice1, ice2, ice3, ice4, wood)
 public:
  Kivra::Ref<Kivra::UIImage> background;
  Kivra::Ref<Kivra::UIImage> icon;
  Kivra::Sprite normal, ice1, ice2, ice3, ice4, wood;

  void Init(int32_t id, int32_t skin);
  // The tile frame the experiments give every tile.
  Kivra::Sprite BackgroundSprite() const;
};

class SettingsSkin : public Kivra::Component {
  KIVRA_COMPONENT(SettingsSkin, Kivra::Component, content, item)
 public:
  Kivra::Ref<Kivra::Node> content;
  Kivra::Ref<CardItem> item;  // a template, hidden
  void Init(int32_t skin);
};

class SkinItem : public Kivra::Component {
  KIVRA_COMPONENT(SkinItem, Kivra::Component, button, content, item, select)
 public:
  Kivra::Ref<MyButton> button;
  Kivra::Ref<Kivra::Node> content;
  Kivra::Ref<CardItem> item;
  Kivra::Ref<Kivra::Node> select;
  std::function<void(int32_t)> OnSkinItemClick;

  void Init(int32_t skin, bool sel);
  void UpdateSelect(bool sel);
  int32_t Skin() const { return _skin; }
  void Start() override;

 private:
  int32_t _skin = 0;
};

// Copies of a hidden preview template under `content`, one per id.
void AddTilePreviews(CardItem* item, Kivra::Node* content, int32_t skin, size_t count);

}  // namespace MainGame
