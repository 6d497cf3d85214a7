/*
 * Puts the string for a key into the Text component beside it, cased as `type` asks. Awake,
 * OnEnable, SetKeyValue and the language event all end in Translate with the manager's current
 * language; ReTranslation alone uses the component's own `language` field. The format values are
 * kept in m_Value, so a change of language can build the text again without the caller.
 */
#include "ZorvFramework/Scripts/Framework/I18NModule/AutoTranslateText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Text.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(AutoTranslateText)

namespace {
// By the current locale, or the root one for the culture-free forms.
std::string Cased(std::string_view text, bool upper, bool invariant) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  // The locale matters for letters such as "i", which becomes "İ" in upper case under a Turkish
  // locale and "I" under the root one.
  const icu::Locale& locale = invariant ? icu::Locale::getRoot() : icu::Locale::getDefault();
  if (upper)
    u.toUpper(locale);
  else
    u.toLower(locale);
  std::string out;
  u.toUTF8String(out);
  return out;
}
}  // namespace

std::string AutoTranslateText::PostProcess(std::string_view text, TransTxtPostType type) {
  switch (type) {
    case TransTxtPostType::ToUpper:
      return Cased(text, true, false);
    case TransTxtPostType::ToLower:
      return Cased(text, false, false);
    case TransTxtPostType::Capital1st:
      // Lowered first, so that "HELLO World" is "hello world" before its first letter is raised.
      return CustomExtensions::FirstToUpper(Cased(text, false, true));
    case TransTxtPostType::Capital1stAny:
      return CustomExtensions::CapitalFirstAny(Cased(text, false, true));
    case TransTxtPostType::None:
      break;
  }
  return std::string(text);
}

void AutoTranslateText::Awake() {
  text = GetComponent<Kivra::Text>();
  Translate(I18NMgr::S().language());
}

void AutoTranslateText::OnEnable() {
  EnumEventSystem::S().Register(EngineEventID::OnLanguageChange, OnEvent(this, &AutoTranslateText::HandleEvent));
  // A disabled component is not registered and misses language changes, so the text is renewed
  // each time it is enabled.
  Translate(I18NMgr::S().language());
}

void AutoTranslateText::OnDisable() {
  // Names the same object and method as OnEnable does; the two have to change together.
  EnumEventSystem::S().UnRegister(EngineEventID::OnLanguageChange, OnEvent(this, &AutoTranslateText::HandleEvent));
}

void AutoTranslateText::SetKeyValue(LanguageDefine k, TextArgs values) {
  key = k;
  m_Value = std::move(values);
  Translate(I18NMgr::S().language());
}

void AutoTranslateText::Translate(AllLanguage lan) {
  // SetKeyValue may come before Awake has run, so the component is looked up here as well.
  if (!text) text = GetComponent<Kivra::Text>();
  Kivra::Text* shown = text.Get();
  if (!shown) {
    Kivra::Log::Error("Not Find Text Component On:" + (node() ? node()->name() : std::string()));
    return;
  }
  if (key == LanguageDefine::None) {
    shown->text.clear();
    return;
  }
  shown->text = PostProcess(I18NMgr::S().GetFormatLanguageStr(lan, key, m_Value), type);
}

void AutoTranslateText::ReTranslation() {
  I18NMgr::S().ResetConfig(language);
  Translate(language);
}

void AutoTranslateText::HandleEvent(int, const EventParams&) { Translate(I18NMgr::S().language()); }

}  // namespace ZorvFramework
