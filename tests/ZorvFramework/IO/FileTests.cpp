// Paths and files: the string helpers, downloaded copies winning over shipped
// ones, names that would leave their folders, and the package listing.
#include <gtest/gtest.h>

#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Tools/IO/FileMgr.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

using namespace ZorvFramework;
using namespace framework_test;

using FileTest = FrameworkFixture;

TEST(PathHelperText, CutsAndJoins) {
  struct Case {
    std::string in, withoutSuffix, lastName;
  };
  for (const Case& c : std::vector<Case>{{".hidden", ".hidden", ".hidden"},
                                         {"a.b.c", "a.b", "a.b"},
                                         {"UI/Panels/HomePanel.prefab", "UI/Panels/HomePanel", "HomePanel"},
                                         {"/root", "/root", "/root"},
                                         {"plain", "plain", "plain"}}) {
    EXPECT_EQ(PathHelper::FileNameWithoutSuffix(c.in), c.withoutSuffix) << c.in;
    EXPECT_EQ(PathHelper::PathLastFolderName(c.in), c.lastName) << c.in;
  }
  EXPECT_EQ(PathHelper::GetResourcesRelatedPath("Resources/Config/AppConfig"), "Config/AppConfig");
  EXPECT_EQ(PathHelper::GetAssetsRelatedPath("/x/Assets/Art/a.png"), "Assets/Art/a.png");
  EXPECT_EQ(PathHelper::GetParentDir("a/b/c/d", 2), "a/b");
  EXPECT_EQ(PathHelper::PathFixSplash("a\\b\\c"), "a/b/c");
  for (auto bad : {"../x", "a/../../x", "/etc/passwd", "a\\..\\x", ""})
    EXPECT_FALSE(PathHelper::IsSafeRelativePath(bad));
  for (auto good : {"levels/levels", "a..b/c", "x"}) EXPECT_TRUE(PathHelper::IsSafeRelativePath(good));
}

TEST_F(FileTest, EmptyPathsLogAndMissingFilesAreQuiet) {
  EXPECT_EQ(PathHelper::GetResourcesRelatedPath(""), "");
  EXPECT_TRUE(log.Has("path is empty"));
  log.Clear();
  EXPECT_EQ(FileMgr::S().OpenReadStream(""), nullptr);
  EXPECT_EQ(FileMgr::S().OpenReadStream((root / "nothing.bin").string()), nullptr);
  EXPECT_EQ(FileMgr::S().FindFilePathInExteral("nothing.bin"), "");
  EXPECT_FALSE(FileMgr::S().FindFilePath("nothing.bin"));
  EXPECT_FALSE(IOHelper::CheckDir((root / "not_made").string(), false));
  EXPECT_FALSE(fs::exists(root / "not_made"));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(FileTest, ADownloadedCopyWinsOverTheShippedOne) {
  WriteFile(root / "export_bundles/levels/levels", "shipped");
  WriteFile(root / "Config/table.json", "shipped table");
  EXPECT_EQ(PathHelper::AssetsBundleName2Path("levels/levels"), root.string() + "/export_bundles/levels/levels");
  WriteFile(persistentRes() / "export_bundles/levels/levels", "downloaded");
  WriteFile(persistentRes() / "Config/table.json", "downloaded table");
  EXPECT_EQ(ReadFile(PathHelper::AssetsBundleName2Path("levels/levels")), "downloaded");
  auto bytes = FileMgr::S().ReadSync("Config/table.json");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "downloaded table");
  auto shipped = FileMgr::S().ReadSyncInternal("Config/table.json");
  ASSERT_TRUE(shipped);
  EXPECT_EQ(std::string(shipped->begin(), shipped->end()), "shipped table");
  EXPECT_TRUE(FileMgr::S().FileExists("config/TABLE.json")) << "package entries ignore letter case";
  EXPECT_FALSE(FileMgr::S().FindResInAppInternal("config/TABLE.json")) << "unless asked for the exact name";

  // A name from a downloaded index never reaches outside the bundle folders.
  EXPECT_EQ(PathHelper::AssetsBundleName2Path("../../../etc/passwd"), "");
  EXPECT_EQ(PathHelper::AssetBundleName2PersistPath("/etc/passwd"), "");
  EXPECT_FALSE(FileMgr::S().ReadSyncInternal("../secret"));
}

TEST_F(FileTest, ThePackageListsEveryIndexFileAndEachOpens) {
  WriteFile(root / "export_bundles/atlases/asset_bindle_config.bin", "one");
  WriteFile(root / "export_bundles/levels/asset_bindle_config.bin", "two");
  WriteFile(root / "export_bundles/levels/levels", "not an index");
  std::vector<std::string> found;
  FileMgr::S().GetFileInInner("asset_bindle_config.bin", &found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0].find("atlases"), std::string::npos);
  auto stream = FileMgr::S().OpenReadStream(found[1]);
  ASSERT_TRUE(stream);
  std::string text;
  *stream >> text;
  EXPECT_EQ(text, "two");
}

TEST_F(FileTest, WithoutAPackageTheArchiveCallsAnswerEmpty) {
  engine.reset();
  engine = std::make_unique<Kivra::Engine>();
  engine->AdoptSingleton(std::make_shared<Kivra::Assets>((root / "no_such_folder").string()));
  std::vector<std::string> found;
  FileMgr::S().GetFileInInner("asset_bindle_config.bin", &found);
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(FileMgr::S().hasPackage());
  EXPECT_FALSE(FileMgr::S().ReadDataInAndriodApk("x"));
  EXPECT_TRUE(log.Has("can't open apk"));
  EXPECT_FALSE(FileMgr::S().FileExists("x"));
}
