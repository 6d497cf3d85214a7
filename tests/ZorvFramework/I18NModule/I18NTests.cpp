// Texts by key in the chosen language: the first-start choice from the
// device, no per-key fallback, placeholders, and texts that follow a change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Scene/Node.h"
#include "Host/Preferences.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/AutoTranslateText.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/DateText.h"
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

// The game's own tables.
struct ShippedTextsTest : FrameworkFixture {
  ShippedTextsTest() {
    for (const auto& dir : fs::directory_iterator(TERCET_TEXTS_DIR)) {
      if (!dir.is_directory()) continue;
      const fs::path to = root / "Resources/Localization" / dir.path().filename();
      fs::create_directories(to);
      fs::copy_file(dir.path() / "strings.json", to / "strings.json");
    }
    I18NMgr::ResetInstance();
  }
};

TEST_F(ShippedTextsTest, AMonthInADateTakesTheDatesCaseAndAMonthAloneItsOwn) {
  struct Case {
    AllLanguage lan;
    const char *date, *dayMonth, *monthYear, *may;
  };
  // June 1, 2025, and the last of May: "май" alone, "мая" in a date.
  for (const Case& c : {
           Case{AllLanguage::English, "Jun 1, 2025", "Jun 1", "Jun 2025", "May 31, 2025"},
           Case{AllLanguage::German, "1. Juni 2025", "1. Juni", "Juni 2025", "31. Mai 2025"},
           Case{AllLanguage::Russian, "1 июня 2025", "1 июня", "Июнь 2025", "31 мая 2025"},
           Case{AllLanguage::Ukrainian, "1 червня 2025", "1 червня", "Черв. 2025", "31 травня 2025"},
           Case{AllLanguage::Polish, "1 czerwca 2025", "1 czerwca", "Cze 2025", "31 maja 2025"},
           Case{AllLanguage::Bulgarian, "1 юни 2025", "1 юни", "Юни 2025", "31 май 2025"},
           Case{AllLanguage::Romanian, "1 iun. 2025", "1 iun.", "Iun. 2025", "31 mai 2025"},
           Case{AllLanguage::Portuguese, "1 de jun. de 2025", "1 de jun.", "Jun. de 2025", "31 de maio de 2025"},
           Case{AllLanguage::Vietnamese, "1 tháng 6, 2025", "1 tháng 6", "Th6 2025", "31 tháng 5, 2025"},
           Case{AllLanguage::Thai, "1 มิ.ย. 2025", "1 มิ.ย.", "มิ.ย. 2025", "31 พ.ค. 2025"},
           Case{AllLanguage::Japanese, "2025年6月1日", "6月1日", "2025年6月", "2025年5月31日"},
           Case{AllLanguage::Korean, "2025년 6월 1일", "6월 1일", "2025년 6월", "2025년 5월 31일"},
       }) {
    SCOPED_TRACE(Kivra::EnumName(c.lan));
    I18NMgr::S().SetLanguage(c.lan);
    const Kivra::DateTime june(2025, 6, 1);
    EXPECT_EQ(DateText::Date(june), c.date);
    EXPECT_EQ(DateText::DayMonth(june), c.dayMonth);
    EXPECT_EQ(DateText::MonthYear(june), c.monthYear);
    EXPECT_EQ(DateText::Date(Kivra::DateTime(2025, 5, 31)), c.may);
  }
  I18NMgr::S().SetLanguage(AllLanguage::Russian);
  EXPECT_EQ(DateText::Month(5), "май");
  EXPECT_EQ(DateText::MonthInDate(5), "мая");
  EXPECT_EQ(DateText::Month(13), "");
  EXPECT_EQ(DateText::MonthInDate(0), "");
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
