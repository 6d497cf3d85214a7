/*
 * Gives two text components one translation flow through shared templates: store a key, look it up
 * for a language, case the result and write it to the text. Listening for language changes is tied
 * to enabling and disabling, and a text that was disabled during a change catches up when it is
 * enabled again.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

#include "Engine/UI/Layout/LayoutController.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(MyText)
KIVRA_REGISTER_COMPONENT(MyMeshText)

namespace {
template <class T>
void Listen(T* self, bool on) {
  // Built anew for each call, so removal depends on matching the object and method, not one stored
  // listener.
  const OnEvent listener(self, &T::HandleEvent);
  if (on)
    EnumEventSystem::S().Register(EngineEventID::OnLanguageChange, listener);
  else
    EnumEventSystem::S().UnRegister(EngineEventID::OnLanguageChange, listener);
}

// What both texts do alike: take a key, re-read a table, and listen while enabled.
template <class T>
void SetKey(T* self, LanguageDefine key, TextArgs args) {
  self->key = key;
  self->_args = std::move(args);
  // A plain text keeps the key and arguments but goes on showing what it had.
  self->Translate(I18NMgr::S().language());
}
template <class T>
void ReRead(T* self) {
  // The table is reset first so that Translate reads the new one. Both use the component's own
  // `language`, not the manager's current one.
  I18NMgr::S().ResetConfig(self->language);
  self->Translate(self->language);
}
template <class T>
void Enabled(T* self) {
  if (self->isOnlyText) return;
  Listen(self, true);
  self->Translate(I18NMgr::S().language());
}
template <class T>
void Disabled(T* self) {
  // Tests the same flag as Enabled, so isOnlyText must not change while the text is enabled, or
  // registering and unregistering no longer pair up.
  if (!self->isOnlyText) Listen(self, false);
}
}  // namespace

void MyText::Translate(AllLanguage lan) {
  if (key == LanguageDefine::None || isOnlyText) return;
  text = AutoTranslateText::PostProcess(I18NMgr::S().GetFormatLanguageStr(lan, key, _args), type);
}

void MyText::SetKeyValue(LanguageDefine languageKey, TextArgs value) { SetKey(this, languageKey, std::move(value)); }

void MyText::HandleEvent(int, const EventParams&) { Translate(I18NMgr::S().language()); }

void MyText::ReTranslation() { ReRead(this); }

void MyText::OnEnable() {
  Text::OnEnable();
  Enabled(this);
}

void MyText::OnDisable() {
  Text::OnDisable();
  Disabled(this);
}

void MyText::Start() {
  Text::Start();
  Translate(I18NMgr::S().language());
}

void MyMeshText::Translate(AllLanguage lan) {
  if (isOnlyText) return;
  // The typed key wins over the name, and a lookup by name takes no arguments.
  if (key != LanguageDefine::None)
    SetText(I18NMgr::S().GetFormatLanguageStr(lan, key, _args));
  else if (!languageKey.empty())
    SetText(I18NMgr::S().GetFormatLanguageStr(lan, std::string_view(languageKey), {}));
}

void MyMeshText::SetText(std::string_view str) { text = AutoTranslateText::PostProcess(str, type); }

void MyMeshText::SetKeyValue(LanguageDefine languageKey, TextArgs value) {
  SetKey(this, languageKey, std::move(value));
}

void MyMeshText::HandleEvent(int, const EventParams&) {
  Translate(I18NMgr::S().language());
  if (UserCheckSzie && rectTransform()) Kivra::LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

void MyMeshText::ReTranslation() { ReRead(this); }

void MyMeshText::OnEnable() {
  Text::OnEnable();
  Enabled(this);
}

void MyMeshText::OnDisable() {
  Text::OnDisable();
  Disabled(this);
}

void MyMeshText::Start() {
  Text::Start();
  richText = enableRichText;
  Translate(I18NMgr::S().language());
}

}  // namespace ZorvFramework
