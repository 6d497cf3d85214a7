/*
 * Chooses the language, loads its string table from the resources and answers lookups by key. Init
 * takes the stored language or else the device's, and loads the fall-back table before the chosen
 * one. Tables sit in m_AllLanguageDic, one per language, with a slot for each LanguageDefine
 * value; TableFor loads one that is asked for later. A lookup that fails gives "no_" and the key's
 * name, so a missing text shows on screen instead of stopping the caller.
 */
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Log.h"
#include "Host/Preferences.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Tools/AndroidNativeHelper.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace ZorvFramework {

namespace {
// One row ties a device's language code to a language; several codes may lead to the same one.
struct Code {
  std::string_view code;
  AllLanguage lan;
  bool written;  // the code GetLanCode gives for the language
};
// "in" is the old code for Indonesian, which Android may still report, so it is read but "id" is
// given back. A language without a row, such as Japanese, can be stored or set but is not picked
// from the device.
constexpr Code kCodes[] = {
    {"en", AllLanguage::English, true},    {"es", AllLanguage::Spanish, true},
    {"id", AllLanguage::Indonesian, true}, {"in", AllLanguage::Indonesian, false},
    {"pt", AllLanguage::Portuguese, true}, {"fr", AllLanguage::French, true},
    {"vi", AllLanguage::Vietnamese, true}, {"ms", AllLanguage::Malaysia, true},
    {"tr", AllLanguage::Turkish, true},    {"ru", AllLanguage::Russian, true},
    {"th", AllLanguage::Thai, true},       {"pl", AllLanguage::Polish, true},
    {"uk", AllLanguage::Ukrainian, true},  {"de", AllLanguage::German, true},
    {"ro", AllLanguage::Romanian, true},   {"bg", AllLanguage::Bulgarian, true},
    {"it", AllLanguage::Italian, true},    {"ko", AllLanguage::Korean, false},
};

std::string NameOf(AllLanguage lan) { return std::string(Kivra::EnumName(lan)); }

// The formatter leaves a placeholder without an argument as it stands; a
// text that asks for more arguments than it was given is a faulty lookup.
void CheckPlaceholders(std::string_view text, size_t count) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    // A doubled brace is an escaped one and opens no placeholder.
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    size_t index = 0, j = i + 1;
    // At most seven digits are read, which keeps the index from overflowing.
    for (; j < text.size() && j < i + 8 && text[j] >= '0' && text[j] <= '9'; ++j)
      index = index * 10 + size_t(text[j] - '0');
    // With two arguments "{1}" passes and "{2}" throws; a brace with no digit after it is let
    // through. GetFormatLanguageStr catches the exception.
    if (j > i + 1 && index >= count)
      throw std::out_of_range("placeholder {" + std::to_string(index) + "} has no argument");
  }
}
}  // namespace

void I18NMgr::Init() {
  const std::string stored = Host::Preferences().GetString(m_LanSaveKey, "");
  // A stored name that matches no language is treated like none stored. The device's language is
  // then saved by SetLanguage, so later starts keep it even if the device changes.
  auto lan = stored.empty() ? std::nullopt : Kivra::EnumParse<AllLanguage>(stored);
  if (!lan)
    SetLanguage(GetAndroidLanguage());
  else
    m_Language = *lan;
  LoadLanguageConfig(m_FallBackLanguage);
  LoadLanguageConfig(m_Language);
  Log::i("[language]=" + NameOf(m_Language));
}

void I18NMgr::SetLanguage(AllLanguage lan) {
  m_Language = lan;
  Host::Preferences().SetString(m_LanSaveKey, NameOf(lan));
}

AllLanguage I18NMgr::GetAndroidLanguage() {
  std::string code = AndroidNativeHelper::S().GetLanguageFromResources();
  // The codes in the table are lower case and compared whole. The unsigned char matters, as
  // tolower is undefined for negative values.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  Log::i("[language]=android:" + code);
  if (!code.empty())
    if (AllLanguage lan = GetLanguageByCode(code); lan != AllLanguage::Unknown) return lan;
  return m_FallBackLanguage;
}

AllLanguage I18NMgr::GetLanguageByCode(std::string_view code) {
  for (auto& c : kCodes)
    if (c.code == code) return c.lan;
  return AllLanguage::Unknown;
}

std::string I18NMgr::GetLanCode(AllLanguage lan) {
  // 1 to 16 runs from English to Italian; other values give an empty code, Korean among them
  // although "ko" is read.
  if (int32_t(lan) < 1 || int32_t(lan) > 16) return "";
  for (auto& c : kCodes)
    if (c.lan == lan && c.written) return std::string(c.code);
  return "";
}

void I18NMgr::LoadLanguageConfig(AllLanguage lan) {
  if (IsLoaded(lan)) return;
  const std::string path = GetLocalizationResourcesFilePath(lan, m_StringsFileName);
  Kivra::Own<Kivra::TextAsset> text;
  if (Kivra::Assets::Get().ResourceExists(path)) {
    // Through a loader of its own, as every resource is loaded; the text is
    // parsed once, so the loader need not keep it.
    Kivra::Own<ResLoader> loader = ResLoader::Allocate("I18NMgr");
    text = Kivra::AssetCast<Kivra::TextAsset>(loader->LoadSync("Resources/" + path));
    loader->Recycle2Cache();
  }
  if (!text) {
    Kivra::Log::Error(Kivra::Format("no {0} config!!!", NameOf(lan)));
    return;
  }
  auto entries = JsonHelper::ToObject<std::vector<LocalizationString>>(text->text());
  // Returning without an entry in m_AllLanguageDic lets TableFor turn to the fall-back table.
  if (!entries || entries->empty()) return;
  Table table;
  for (auto& e : *entries) {
    // The key's enum value is its slot in the table; a key that LanguageDefine does not know is
    // left out.
    auto key = Kivra::EnumParse<LanguageDefine>(e.key);
    // Of a key written twice, the first stays, as a reader of the file would expect.
    if (key && !table[size_t(*key)]) table[size_t(*key)] = std::move(e.data);
  }
  m_AllLanguageDic[lan] = std::move(table);
}

void I18NMgr::ChangeLanguage(AllLanguage lan) {
  if (lan == m_Language) return;
  // The language is set and its table loaded before the event goes out, because listeners such as
  // AutoTranslateText read both while the event is being sent.
  SetLanguage(lan);
  LoadLanguageConfig(lan);
  EnumEventSystem::S().Send(EngineEventID::OnLanguageChange);
  Log::i("change language:" + NameOf(lan));
}

const I18NMgr::Table* I18NMgr::TableFor(AllLanguage lan) {
  auto it = m_AllLanguageDic.find(lan);
  if (it == m_AllLanguageDic.end()) {
    LoadLanguageConfig(lan);
    it = m_AllLanguageDic.find(lan);
  }
  // The fall-back replaces a whole missing table, not a single missing text: a key absent from a
  // loaded table is not looked up in the fall-back language.
  if (it == m_AllLanguageDic.end()) it = m_AllLanguageDic.find(m_FallBackLanguage);
  return it == m_AllLanguageDic.end() ? nullptr : &it->second;
}

std::string I18NMgr::GetFormatLanguageStr(AllLanguage lan, LanguageDefine key, const TextArgs& args) {
  const std::string name(Kivra::EnumName(key));
  try {
    const Table* table = TableFor(lan);
    const size_t slot = size_t(key);
    // The size test covers a key value beyond the table, which then counts as a missing text.
    const std::optional<std::string>* text = table && slot < table->size() ? &(*table)[slot] : nullptr;
    if (text && text->has_value()) {
      // Without arguments the text is returned unformatted, so its placeholders and doubled braces
      // stay as written.
      if (args.empty()) return **text;
      CheckPlaceholders(**text, args.size());
      return Kivra::FormatWith(**text, args);
    }
  } catch (const std::exception& e) {
    Log::e(Kivra::Format("i18n error key={0}:", name) + e.what());
  }
  Log::e("no language key:" + name);
  return "no_" + name;
}

std::string I18NMgr::GetFormatLanguageStr(AllLanguage lan, std::string_view key, const TextArgs& args) {
  auto member = Kivra::EnumParse<LanguageDefine>(key);
  // A name that is no LanguageDefine member gives the same "no_" form, but without a log entry.
  if (!member) return "no_" + std::string(key);
  return GetFormatLanguageStr(lan, *member, args);
}

// Reads only what is already in memory: it loads no table, uses no fall-back and fills in no
// arguments. Nothing is returned for a language not yet loaded, an unknown key or an empty slot.
std::optional<std::string> I18NMgr::ForceGetFormatLanguageStr(AllLanguage lan, std::string_view key) const {
  auto it = m_AllLanguageDic.find(lan);
  auto member = Kivra::EnumParse<LanguageDefine>(key);
  if (it == m_AllLanguageDic.end() || !member) return std::nullopt;
  return it->second[size_t(*member)];
}

std::string I18NMgr::GetLocalizationResourcesFilePath(AllLanguage lan, std::string_view fileName) {
  // The folder is the enum member's name, as is the stored preference, so renaming a member would
  // lose both.
  return Kivra::Format("Localization/{0}/{1}", NameOf(lan), PathHelper::FileNameWithoutSuffix(fileName));
}

std::string I18NMgr::GetLocalizationPersistFilePath(AllLanguage lan, std::string_view fileName, bool create) {
  const std::string folder = Kivra::Format("{0}/Localization/{1}", PathHelper::persistentDataPath(), NameOf(lan));
  // The folder is made only on request, so merely asking for a path leaves the disk untouched.
  if (create) IOHelper::CheckDir(folder, true);
  return folder + "/" + std::string(fileName);
}

}  // namespace ZorvFramework
