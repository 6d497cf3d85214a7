#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

#include "Engine/UI/Layout/LayoutController.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(MyText)
KIVRA_REGISTER_COMPONENT(MyMeshText)

namespace {
template <class T>
void Listen(T* self, bool on) {
  const OnEvent listener(self, &T::HandleEvent);
  if (on)
    EnumEventSystem::S().Register(EngineEventID::OnLanguageChange, listener);
  else
    EnumEventSystem::S().UnRegister(EngineEventID::OnLanguageChange, listener);
}
}  // namespace

void MyText::Translate(AllLanguage lan) {
  if (key == LanguageDefine::None || isOnlyText) return;
  text = AutoTranslateText::PostProcess(I18NMgr::S().GetFormatLanguageStr(lan, key, _args), type);
}

void MyText::SetKeyValue(LanguageDefine languageKey, TextArgs value) {
  key = languageKey;
  _args = std::move(value);
  Translate(I18NMgr::S().language());
}

void MyText::HandleEvent(int, const EventParams&) { Translate(I18NMgr::S().language()); }

void MyText::ReTranslation() {
  I18NMgr::S().ResetConfig(language);
  Translate(language);
}

void MyText::OnEnable() {
  Text::OnEnable();
  if (isOnlyText) return;
  Listen(this, true);
  Translate(I18NMgr::S().language());
}

void MyText::OnDisable() {
  Text::OnDisable();
  if (!isOnlyText) Listen(this, false);
}

void MyText::Start() {
  Text::Start();
  Translate(I18NMgr::S().language());
}

void MyMeshText::Translate(AllLanguage lan) {
  if (isOnlyText) return;
  if (key != LanguageDefine::None)
    SetText(I18NMgr::S().GetFormatLanguageStr(lan, key, _args));
  else if (!languageKey.empty())
    SetText(I18NMgr::S().GetFormatLanguageStr(lan, std::string_view(languageKey), {}));
}

void MyMeshText::SetText(std::string_view str) { text = AutoTranslateText::PostProcess(str, type); }

void MyMeshText::SetKeyValue(LanguageDefine languageKey, TextArgs value) {
  key = languageKey;
  _args = std::move(value);
  Translate(I18NMgr::S().language());
}

void MyMeshText::HandleEvent(int, const EventParams&) {
  Translate(I18NMgr::S().language());
  if (UserCheckSzie && rectTransform()) Kivra::LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

void MyMeshText::ReTranslation() {
  I18NMgr::S().ResetConfig(language);
  Translate(language);
}

void MyMeshText::OnEnable() {
  Text::OnEnable();
  if (isOnlyText) return;
  Listen(this, true);
  Translate(I18NMgr::S().language());
}

void MyMeshText::OnDisable() {
  Text::OnDisable();
  if (!isOnlyText) Listen(this, false);
}

void MyMeshText::Start() {
  Text::Start();
  richText = enableRichText;
  Translate(I18NMgr::S().language());
}

}  // namespace ZorvFramework
