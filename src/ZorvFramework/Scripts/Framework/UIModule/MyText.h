#pragma once
// The game's two text components: plain texts the game writes directly, that
// translate themselves when set up with a key and `isOnlyText` off: they look
// the key up when enabled and again at every language change, and can case
// the result. MyMeshText also takes a key by name and can refit its layout.
#include <string>

#include "Engine/UI/Graphics/Text.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/AutoTranslateText.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace ZorvFramework {

class MyText : public Kivra::Text {
  KIVRA_COMPONENT(MyText, Kivra::Text, language, key, type, isOnlyText)
 public:
  using TransTxtPostType = ZorvFramework::TransTxtPostType;
  AllLanguage language = AllLanguage::English;
  LanguageDefine key = LanguageDefine::None;
  TransTxtPostType type = TransTxtPostType::None;
  // A plain text: never listens for language changes, never translates.
  bool isOnlyText = true;
  TextArgs _args;

  void Translate(AllLanguage lan);
  void SetKeyValue(LanguageDefine languageKey, TextArgs value);
  void HandleEvent(int id, const EventParams& args);
  // Reads the table of `language` again and shows the text in it.
  void ReTranslation();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

class MyMeshText : public Kivra::Text {
  KIVRA_COMPONENT(MyMeshText, Kivra::Text, language, key, languageKey, type, enableRichText, isOnlyText, UserCheckSzie)
 public:
  using TransTxtPostType = ZorvFramework::TransTxtPostType;
  AllLanguage language = AllLanguage::English;
  LanguageDefine key = LanguageDefine::None;
  // A key by its name, used when `key` is None.
  std::string languageKey;
  TransTxtPostType type = TransTxtPostType::None;
  bool enableRichText = true;
  bool isOnlyText = true;
  // After a language change, lay out its own rectangle again at once.
  bool UserCheckSzie = false;
  TextArgs _args;

  void Translate(AllLanguage lan);
  void SetKeyValue(LanguageDefine languageKey, TextArgs value);
  void HandleEvent(int id, const EventParams& args);
  void ReTranslation();
  void UpdateText() { Translate(language); }
  // The case of `type`, then the text.
  void SetText(std::string_view str);
  float GetPreHeight() const { return preferredHeight(); }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

}  // namespace ZorvFramework
