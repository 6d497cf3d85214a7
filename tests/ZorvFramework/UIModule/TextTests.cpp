// The localised text components: keyed texts follow the language while
// enabled and catch up when enabled again; plain ones never change.
#include <gtest/gtest.h>

#include "Engine/Scene/Node.h"
#include "Host/Preferences.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace {

using namespace ZorvFramework;

struct TextTest : framework_test::FrameworkFixture {
  // Both string files are written and the saved language is set to English before Init, so the
  // texts start in English whatever the machine's own language is.
  TextTest() {
    framework_test::WriteFile(root / "Resources/Localization/English/strings.json",
                              R"([{"key": "Home_Play", "data": "PLAY NOW"}, {"key": "Shop_HOT", "data": "hot"}])");
    framework_test::WriteFile(
        root / "Resources/Localization/French/strings.json",
        R"([{"key": "Home_Play", "data": "JOUER MAINTENANT"}, {"key": "Shop_HOT", "data": "chaud"}])");
    Host::Preferences().SetString(I18NMgr::m_LanSaveKey, "English");
    I18NMgr::S().Init();
  }
  template <class T>
  T* Make(const char* name, bool active = true) {
    // The node is made inactive before the component is added, so a test can fill in key, type and
    // isOnlyText first. The component is then enabled for the first time with its final settings.
    auto n = Kivra::Node::Create(name);
    n->SetActive(false);
    // The list owns the nodes and keeps the returned component pointers valid until the fixture
    // goes.
    nodes.push_back(n);
    auto* t = n->AddComponent<T>();
    t->text = "as written";
    return t;
  }
  std::vector<Kivra::Own<Kivra::Node>> nodes;
};

TEST_F(TextTest, KeyedTextsFollowTheLanguageAndPlainOnesKeepTheirText) {
  auto* keyed = Make<MyMeshText>("keyed");
  keyed->isOnlyText = false;
  keyed->key = LanguageDefine::Home_Play;
  // This type capitalises each word and lowers the rest, so "PLAY NOW" is shown as "Play Now".
  keyed->type = MyMeshText::TransTxtPostType::Capital1stAny;
  auto* byName = Make<MyMeshText>("byName");
  byName->isOnlyText = false;
  byName->languageKey = "Shop_HOT";
  auto* plain = Make<MyMeshText>("plain");
  plain->key = LanguageDefine::Home_Play;  // isOnlyText: the key is ignored
  auto* blank = Make<MyMeshText>("blank");
  blank->isOnlyText = false;  // no key at all: keeps its text
  auto* small = Make<MyText>("small");
  small->isOnlyText = false;
  small->key = LanguageDefine::Shop_HOT;
  small->type = MyText::TransTxtPostType::ToUpper;
  // Activation is what makes the keyed texts look up their string; until here each still holds "as
  // written".
  for (auto& n : nodes) n->SetActive(true);

  EXPECT_EQ(keyed->text, "Play Now");
  EXPECT_EQ(byName->text, "hot");
  EXPECT_EQ(plain->text, "as written");
  EXPECT_EQ(blank->text, "as written");
  EXPECT_EQ(small->text, "HOT");

  // Disabled before the switch, this text does not hear of the new language and keeps "HOT".
  // Enabling it looks the key up again, and its type turns "chaud" into "CHAUD".
  small->SetEnabled(false);
  I18NMgr::S().ChangeLanguage(AllLanguage::French);
  EXPECT_EQ(keyed->text, "Jouer Maintenant");
  EXPECT_EQ(byName->text, "chaud");
  EXPECT_EQ(plain->text, "as written");
  EXPECT_EQ(small->text, "HOT") << "disabled: missed the change";
  small->SetEnabled(true);
  EXPECT_EQ(small->text, "CHAUD") << "and caught up when enabled";

  plain->SetKeyValue(LanguageDefine::Shop_HOT, {});
  EXPECT_EQ(plain->text, "as written") << "a plain text stores the key but shows nothing of it";
  EXPECT_EQ(plain->key, LanguageDefine::Shop_HOT);
}

}  // namespace
