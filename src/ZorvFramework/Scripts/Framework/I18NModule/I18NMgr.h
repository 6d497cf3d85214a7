#pragma once
// The current language and the text tables, one per language, loaded on
// demand from the built-in resource "Localization/<Language>/strings": a JSON
// array of {key, data}. A key missing from the language's table reads
// "no_<key>" (there is no per-key fallback); a language with no table at all
// reads the fallback's. The choice is stored under "save_lan"; on first start
// it comes from the device's language.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Format.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/AllLanguage.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/LanguageDefine.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

struct LocalizationString {
  std::string key;
  std::string data;
  KIVRA_FIELDS(LocalizationString, key, data)
};

using TextArgs = std::vector<Kivra::FormatArg>;

class I18NMgr : public TSingleton<I18NMgr> {
 public:
  static constexpr const char* m_StringsFileName = "strings.json";
  static constexpr const char* m_LanSaveKey = "save_lan";

  void Init();
  AllLanguage language() const { return m_Language; }
  // Also stores the choice; announces nothing (ChangeLanguage does).
  void SetLanguage(AllLanguage lan);
  void SetFallBackLanguage(AllLanguage lan) { m_FallBackLanguage = lan; }
  AllLanguage fallBackLanguage() const { return m_FallBackLanguage; }
  void InitGameLanguage() { SetLanguage(GetAndroidLanguage()); }
  AllLanguage GetAndroidLanguage();
  static AllLanguage GetLanguageByCode(std::string_view code);
  static std::string GetLanCode(AllLanguage lan);

  void LoadLanguageConfig(AllLanguage lan);
  void ResetConfig(AllLanguage lan) { m_AllLanguageDic.erase(lan); }
  bool IsLoaded(AllLanguage lan) const { return m_AllLanguageDic.count(lan) > 0; }
  // Stores, loads the table, then sends OnLanguageChange.
  void ChangeLanguage(AllLanguage lan);

  std::string GetFormatLanguageStr(AllLanguage lan, LanguageDefine key, const TextArgs& args = {});
  std::string GetFormatLanguageStr(AllLanguage lan, std::string_view key, const TextArgs& args = {});
  std::string GetCurrentLanguageStr(LanguageDefine key, const TextArgs& args = {}) {
    return GetFormatLanguageStr(m_Language, key, args);
  }
  std::string GetCurrentLanguageStr(std::string_view key, const TextArgs& args = {}) {
    return GetFormatLanguageStr(m_Language, key, args);
  }
  static std::string GetCurStr(LanguageDefine key, const TextArgs& args = {}) {
    return S().GetCurrentLanguageStr(key, args);
  }
  static std::string GetCurStr(std::string_view key, const TextArgs& args = {}) {
    return S().GetCurrentLanguageStr(key, args);
  }
  // The text as written, when that language's table is loaded already.
  std::optional<std::string> ForceGetFormatLanguageStr(AllLanguage lan, std::string_view key) const;

  static std::string GetLocalizationResourcesFilePath(AllLanguage lan, std::string_view fileName);
  static std::string GetLocalizationPersistFilePath(AllLanguage lan, std::string_view fileName, bool create);

 private:
  // A language's texts by key value; an empty slot is a key the file lacks.
  using Table = std::array<std::optional<std::string>, kLanguageDefineCount + 1>;
  const Table* TableFor(AllLanguage lan);

  AllLanguage m_Language = AllLanguage::English;
  AllLanguage m_FallBackLanguage = AllLanguage::English;
  std::map<AllLanguage, Table> m_AllLanguageDic;
};

}  // namespace ZorvFramework
