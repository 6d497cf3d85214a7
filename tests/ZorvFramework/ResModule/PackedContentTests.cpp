// The game's own path: content packed by the packer, then names resolved
// through its bundles and index files and texts read from its tables.
#include <gtest/gtest.h>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Scene/Template.h"
#include "Host/Preferences.h"
#include "Packer.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"

using namespace ZorvFramework;
using namespace framework_test;

namespace {
// Writes source files, packs them and starts the resource manager on the result, so the tests read
// what the packer really produces and not indexes put together by hand.
struct PackedTest : FrameworkFixture {
  fs::path content = fs::path(data.path) / "content";
  PackedTest() {
    WriteFile(content / "config/tables/reward_configs.json", R"([{"type": 1, "level": 3, "count": 2}])");
    WriteFile(content / "config/tables/shop_config.json", R"([{"id": "coins_1"}])");
    WriteFile(content / "templates/HomePanel.json", R"({"name": "HomePanel", "children": [{"name": "+Play"}]})");
    WriteFile(content / "texts/English/strings.json", R"([{"key": "Home_Play", "data": "Play"}])");
    WriteFile(content / "texts/French/strings.json", R"([{"key": "Home_Play", "data": "Jouer"}])");
    packer::Options o;
    o.content = content;
    o.bake = fs::path(data.path) / "bake";
    // The packer writes straight into the root that the framework reads its shipped files from, so
    // Init has to come after Pack.
    o.out = root;
    o.state = fs::path(data.path) / "state";
    packer::Report report = packer::Pack(o);
    // The front of the list is read only if there is one, since this message must not itself fail
    // on an empty list.
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    ResMgr::S()->Init();
  }
};
}  // namespace

TEST_F(PackedTest, NamesResolveThroughThePackersBundlesAndIndexes) {
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  ASSERT_TRUE(AssetDataTable::S().GetAssetData("REWARD_CONFIGS"));
  // The bundle is named after the folder that holds the file, and the asset after the file without
  // its extension.
  EXPECT_EQ(AssetDataTable::S().GetAssetBundleName("reward_configs", 0), "config/tables");

  auto loader = ResLoader::Allocate("ConfigMgr");
  auto table = Kivra::AssetCast<Kivra::TextAsset>(loader->LoadSync("reward_configs"));
  ASSERT_TRUE(table);
  EXPECT_NE(table->text().find("\"count\": 2"), std::string::npos);

  auto panels = ResLoader::Allocate("UIMgr");
  panels->Add2Load("HomePanel");
  // The two assets lie in different bundles, yet the loader's listener answers for both together.
  panels->Add2Load("shop_config");
  int done = 0;
  panels->LoadAsync([&] { ++done; });
  ASSERT_TRUE(FramesUntil([&] { return done > 0; }));
  EXPECT_TRUE(panels->IsAllResLoadSuccess());
  // GetAsset is given just the name and returns the template that the loader above has already
  // brought in.
  auto panel = ResMgr::S()->GetAsset<Kivra::Template>("HomePanel");
  ASSERT_TRUE(panel);
  Kivra::Own<Kivra::Node> made = panel->Instantiate();
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->Find("+Play"));
}

TEST_F(PackedTest, TextsFollowTheLanguageFromThePackedTables) {
  // The saved language is set before Init, which reads it to choose the first table of texts.
  Host::Preferences().SetString(I18NMgr::m_LanSaveKey, "English");
  I18NMgr::S().Init();
  EXPECT_EQ(I18NMgr::GetCurStr(LanguageDefine::Home_Play), "Play");
  // No frame runs between the change and the check, so the French texts must be in place when
  // ChangeLanguage returns.
  I18NMgr::S().ChangeLanguage(AllLanguage::French);
  EXPECT_EQ(I18NMgr::GetCurStr(LanguageDefine::Home_Play), "Jouer");
}
