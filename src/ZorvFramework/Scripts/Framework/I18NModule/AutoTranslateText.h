#pragma once
// A text that shows a keyed string and renews it whenever the language
// changes, optionally cased.
#include "Engine/Core/Object.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Text.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace ZorvFramework {

enum class TransTxtPostType : int32_t { None = 0, ToUpper = 1, ToLower = 2, Capital1st = 3, Capital1stAny = 4 };
KIVRA_ENUM_NAMES(TransTxtPostType, None, ToUpper, ToLower, Capital1st, Capital1stAny)

class AutoTranslateText : public Kivra::Component {
  KIVRA_COMPONENT(AutoTranslateText, Kivra::Component, language, key, type)
 public:
  AllLanguage language = AllLanguage::English;
  LanguageDefine key = LanguageDefine::None;
  TransTxtPostType type = TransTxtPostType::None;
  Kivra::Ref<Kivra::Text> text;

  void SetKeyValue(LanguageDefine k, TextArgs values);
  void Translate(AllLanguage lan);
  // Reads this component's own language's table again and shows it.
  void ReTranslation();
  void HandleEvent(int id, const EventParams& args);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The casing of `type` applied to a text.
  static std::string PostProcess(std::string_view text, TransTxtPostType type);

 private:
  TextArgs m_Value;
};

}  // namespace ZorvFramework
