// Texts by key in the chosen language: the first-start choice from the
// device, no per-key fallback, placeholders, and texts that follow a change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Scene/Node.h"
#include "Host/Preferences.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/AutoTranslateText.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Text.h"

using namespace ZorvFramework;
using namespace framework_test;

namespace {

// The desktop's locale, which stands in for the device's language.
struct DeviceLocale {
  std::string old;
  bool had = false;
  explicit DeviceLocale(const char* value) {
    if (const char* v = std::getenv("LC_ALL")) {
      had = true;
      old = v;
    }
    setenv("LC_ALL", value, 1);
  }
  ~DeviceLocale() {
    if (had)
      setenv("LC_ALL", old.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }
};

struct Changes : Kivra::Object {
  int count = 0;
  bool frenchLoaded = false;
  void On(int, const EventParams&) {
    ++count;
    frenchLoaded = I18NMgr::S().IsLoaded(AllLanguage::French);
  }
};

struct I18NTest : FrameworkFixture {
  I18NTest() {
    WriteFile(root / "Resources/Localization/English/strings.json",
              R"([{"key": "Shop_HOT", "data": "Hot"}, {"key": "Gamepage_Level", "data": "Level {0}"},
                  {"key": "Switch_Bg_Level", "data": "Levels {0}-{1} {{2}}"}, {"key": "Home_Play", "data": "play now"}, {"key": "Not_A_Key", "data": "skipped"}])");
    WriteFile(root / "Resources/Localization/French/strings.json",
              R"([{"key": "Gamepage_Level", "data": "Niveau {0}"}, {"key": "Home_Play", "data": "jouer à présent"}])");
    WriteFile(root / "Resources/Localization/German/strings.json", R"([{"key": "Home_Play", "data": "spielen"}])");
  }
  I18NMgr& Mgr() { return I18NMgr::S(); }
};

}  // namespace

TEST_F(I18NTest, TheFirstStartTakesTheDeviceLanguageAndLaterStartsTheStoredOne) {
  struct Case {
    const char* locale;
    AllLanguage chosen;
  };
  for (Case c : {Case{"in_ID.UTF-8", AllLanguage::Indonesian}, Case{"id_ID.UTF-8", AllLanguage::Indonesian},
                 Case{"ja_JP.UTF-8", AllLanguage::English}, Case{"zh_CN.UTF-8", AllLanguage::English},
                 Case{"ko_KR.UTF-8", AllLanguage::Korean}, Case{"fr_FR.UTF-8", AllLanguage::French}}) {
    SCOPED_TRACE(c.locale);
    DeviceLocale device(c.locale);
    Host::Preferences().DeleteKey(I18NMgr::m_LanSaveKey);
    I18NMgr& mgr = I18NMgr::ResetInstance();
    mgr.Init();
    EXPECT_EQ(mgr.language(), c.chosen);
    EXPECT_EQ(Host::Preferences().GetString(I18NMgr::m_LanSaveKey), Kivra::EnumName(c.chosen));
  }
  DeviceLocale device("fr_FR.UTF-8");
  Host::Preferences().SetString(I18NMgr::m_LanSaveKey, "German");
  I18NMgr& mgr = I18NMgr::ResetInstance();
  mgr.Init();
  EXPECT_EQ(mgr.language(), AllLanguage::German);
  EXPECT_EQ(mgr.GetCurrentLanguageStr(LanguageDefine::Home_Play), "spielen");
  EXPECT_EQ(I18NMgr::GetLanCode(AllLanguage::Indonesian), "id");
  EXPECT_EQ(I18NMgr::GetLanCode(AllLanguage::Korean), "") << "read, never written";
  EXPECT_EQ(I18NMgr::GetLanguageByCode("xx"), AllLanguage::Unknown);
}

TEST_F(I18NTest, AMissingKeyIsNoTextButAMissingTableFallsBackWhole) {
  Host::Preferences().SetString(I18NMgr::m_LanSaveKey, "French");
  Mgr().Init();
  EXPECT_EQ(Mgr().GetFormatLanguageStr(AllLanguage::French, LanguageDefine::Shop_HOT), "no_Shop_HOT")
      << "the English text is not used for one key";
  EXPECT_TRUE(log.Has("no language key:Shop_HOT"));
  log.Clear();
  EXPECT_EQ(Mgr().GetFormatLanguageStr(AllLanguage::Italian, LanguageDefine::Shop_HOT), "Hot");
  EXPECT_TRUE(log.Has("no Italian config!!!"));
  EXPECT_FALSE(Mgr().IsLoaded(AllLanguage::Italian)) << "a later lookup tries again";

  log.Clear();
  EXPECT_EQ(Mgr().GetCurrentLanguageStr("Not_A_Key"), "no_Not_A_Key");
  EXPECT_TRUE(log.lines.empty()) << "a name that is no key is not logged";
  EXPECT_EQ(Mgr().GetCurrentLanguageStr("Gamepage_Level", {5}), "Niveau 5");
  EXPECT_EQ(Mgr().GetCurrentLanguageStr(LanguageDefine::Gamepage_Level), "Niveau {0}") << "unfilled without arguments";
  EXPECT_EQ(Mgr().GetFormatLanguageStr(AllLanguage::English, LanguageDefine::Switch_Bg_Level, {4, 9}),
            "Levels 4-9 {2}");
  log.Clear();
  EXPECT_EQ(Mgr().GetFormatLanguageStr(AllLanguage::English, LanguageDefine::Switch_Bg_Level, {4}),
            "no_Switch_Bg_Level")
      << "a placeholder without its argument is a failed lookup, not a half-filled text";
  EXPECT_TRUE(log.Has("i18n error key=Switch_Bg_Level:"));
  EXPECT_TRUE(log.Has("no language key:Switch_Bg_Level"));
  EXPECT_EQ(Mgr().ForceGetFormatLanguageStr(AllLanguage::French, "Home_Play"), "jouer à présent");
  EXPECT_FALSE(Mgr().ForceGetFormatLanguageStr(AllLanguage::Spanish, "Home_Play")) << "not loaded";
  EXPECT_EQ(I18NMgr::GetLocalizationResourcesFilePath(AllLanguage::English, "strings.json"),
            "Localization/English/strings");
}

TEST_F(I18NTest, TextsFollowTheLanguage) {
  Host::Preferences().SetString(I18NMgr::m_LanSaveKey, "English");
  Mgr().Init();
  auto changes = Kivra::Make<Changes>();
  EnumEventSystem::S().Register(EngineEventID::OnLanguageChange, OnEvent(changes.Get(), &Changes::On));

  auto node = Kivra::Node::Create("Title");
  node->SetActive(false);
  auto* text = node->AddComponent<Kivra::Text>();
  auto* plain = node->AddComponent<AutoTranslateText>();
  plain->key = LanguageDefine::Home_Play;
  auto other = Kivra::Node::Create("Button");
  other->SetActive(false);
  auto* upperText = other->AddComponent<Kivra::Text>();
  auto* upper = other->AddComponent<AutoTranslateText>();
  upper->key = LanguageDefine::Home_Play;
  upper->type = TransTxtPostType::Capital1stAny;
  node->SetActive(true);
  other->SetActive(true);
  EXPECT_EQ(text->text, "play now");
  EXPECT_EQ(upperText->text, "Play Now");

  Mgr().ChangeLanguage(AllLanguage::English);
  EXPECT_EQ(changes->count, 0) << "to the current language sends nothing";
  Mgr().ChangeLanguage(AllLanguage::French);
  EXPECT_EQ(changes->count, 1);
  EXPECT_TRUE(changes->frenchLoaded) << "sent after the table is loaded";
  EXPECT_EQ(text->text, "jouer à présent");
  EXPECT_EQ(upperText->text, "Jouer À Présent");
  EXPECT_EQ(CustomExtensions::GetCurrentLanguageStr(LanguageDefine::Gamepage_Level, {3}), "Niveau 3");
  EXPECT_EQ(Host::Preferences().GetString(I18NMgr::m_LanSaveKey), "French");

  // A disabled text is left as it is, and renewed when enabled again.
  plain->SetEnabled(false);
  Mgr().ChangeLanguage(AllLanguage::German);
  EXPECT_EQ(text->text, "jouer à présent");
  plain->SetEnabled(true);
  EXPECT_EQ(text->text, "spielen");
  EXPECT_EQ(AutoTranslateText::PostProcess("straße", TransTxtPostType::ToUpper), "STRASSE");

  plain->SetKeyValue(LanguageDefine::None, {});
  EXPECT_EQ(text->text, "");
}

TEST(LanguageDefineKeys, AreTheKeyListInOrder) {
  const fs::path keys = TERCET_KEYS_FILE;
  std::ifstream in(keys);
  ASSERT_TRUE(in) << keys;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  const auto entries = Kivra::EnumEntries<LanguageDefine>();
  ASSERT_EQ(entries.size(), lines.size() + 1);
  EXPECT_EQ(entries[0].name, "None");
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(entries[i + 1].name, lines[i]);
    EXPECT_EQ(int32_t(entries[i + 1].value), int32_t(i + 1));
  }
  EXPECT_EQ(int32_t(LanguageDefine::DC_Month_1), 105);
  EXPECT_EQ(int32_t(LanguageDefine::loading_40), 200);
  EXPECT_EQ(int32_t(LanguageDefine::Scene_Content_107), 418);
}
