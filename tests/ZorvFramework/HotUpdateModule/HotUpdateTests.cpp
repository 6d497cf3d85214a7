#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "Engine/Assets/Assets.h"
#include "Engine/Engine.h"
#include "Host/ScratchFolder.h"
#include "ZorvFramework/DownloadModule/FileServer.h"
#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResUpdateMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"
#include "ZorvFramework/Tools/Zip/ZipFixture.h"
#include "support/LogWatch.h"

using namespace ZorvFramework;
namespace fs = std::filesystem;

namespace {
const ResPackage kPackage("pkg", "export_bundles/");

ABUnit Unit(const std::string& name, const std::string& md5, int64_t build, int32_t size) {
  ABUnit u;
  u.abName = name;
  u.md5 = md5;
  u.buildTime = build;
  u.fileSize = size;
  return u;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct HotUpdateTest : ::testing::Test {
  ScratchFolder scratch;
  std::optional<Kivra::Engine> engine{std::in_place};
  std::optional<Kivra::Testing::LogWatch> log{std::in_place};
  FileServer files;

  HotUpdateTest() {
    AdoptAssets();
    ResUpdateConfig::RES_WEB_URL = files.Url("/");
    ResUpdateConfig::ZIP_WEB_URL = files.Url("/zips/");
  }
  ~HotUpdateTest() override {
    ResUpdateConfig::RES_WEB_URL.clear();
    ResUpdateConfig::ZIP_WEB_URL.clear();
  }
  // What the app ships lives here (nothing, for these tests).
  void AdoptAssets() {
    const std::string assets = scratch.path + "/app/assets";
    fs::create_directories(assets);
    engine->AdoptSingleton(std::make_shared<Kivra::Assets>(assets));
  }
  // An app stopped and started again on the same data.
  void Restart() {
    log.reset();
    engine.reset();
    engine.emplace();
    AdoptAssets();
    log.emplace();
  }

  // The bytes of an index file of one package.
  std::string Index(const std::vector<ABUnit>& units, int64_t build) {
    AssetDataPackage p("pkg", "index", build);
    for (auto& u : units) p.AddAssetBundleName(u.abName, u.abDepends, u.md5, u.fileSize, u.buildTime);
    const std::string folder = scratch.path + "/built/";
    EXPECT_TRUE(p.Save(folder));
    return ReadFile(folder + "index/asset_bindle_config.bin");
  }
  // The index the app ships with, as start-up would load it.
  void LoadLocal(const std::vector<ABUnit>& units) {
    const std::string path = scratch.path + "/shipped/asset_bindle_config.bin";
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << Index(units, 100);
    AssetDataTable::S().LoadPackageFromFile(path);
    AssetDataTable::S().SetI18NRes("EN");
  }
  void Serve(const std::vector<ABUnit>& remote, int64_t build = 300) {
    files.Put("/export_bundles/pkg/asset_bindle_config.bin", Index(remote, build));
  }
  static std::string Content(const ABUnit& u) { return Pattern(size_t(u.fileSize), uint32_t(u.abName.back())); }
  void ServeBundle(const ABUnit& u) { files.Put("/export_bundles/" + u.abName, Content(u)); }

  template <class F>
  bool Until(F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine->Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::optional<bool> Check() {
    std::optional<bool> result;
    ResUpdateMgr::S().CheckUpdate([&](bool need) { result = need; });
    EXPECT_TRUE(Until([&] { return result.has_value(); }));
    return result;
  }
  std::optional<bool> Update() {
    std::optional<bool> result;
    ResUpdateMgr::S().StartUpdate([&](bool done) { result = done; });
    EXPECT_TRUE(Until([&] { return result.has_value(); }));
    return result;
  }
  void AddPackage(std::vector<int>* events = nullptr) {
    ResUpdateMgr::S().AddPackage(&kPackage, [events](const ResPackage& p, int e) {
      EXPECT_EQ(p.packageName(), "pkg");
      if (events) events->push_back(e);
    });
  }
  std::string Res(const std::string& relative) const { return PathHelper::persistentDataPath4Res() + relative; }
};
}  // namespace

TEST(ResPackage, DerivedNamesAndAddresses) {
  ResUpdateConfig::RES_WEB_URL = "https://res.example/";
  ResUpdateConfig::ZIP_WEB_URL = "https://zip.example/";
  ResPackage p("ui/home", "export_bundles/");
  EXPECT_EQ(p.zipFileName(), "ui_home.zip");
  EXPECT_EQ(p.zipUrl(), "https://zip.example/ui_home.zip");
  EXPECT_EQ(p.configFile(), "export_bundles/ui/home/asset_bindle_config.bin");
  EXPECT_EQ(p.relativeLocalParentFolder(), "export_bundles/ui/");
  EXPECT_EQ(p.relativeLocalPackageFolder(), "export_bundles/ui/home");
  EXPECT_EQ(p.GetAssetUrl(p.GetABLocalRelativePath("ui/home/a")), "https://res.example/export_bundles/ui/home/a");
  EXPECT_EQ(ResPackage("flat", "").relativeLocalParentFolder(), "");
  ResUpdateConfig::RES_WEB_URL.clear();
  ResUpdateConfig::ZIP_WEB_URL.clear();
}

TEST_F(HotUpdateTest, AnUpdateStoppedHalfwayFetchesOnlyTheRest) {
  std::vector<ABUnit> local, remote;
  for (char c : std::string("abcde")) {
    local.push_back(Unit(std::string("pkg/") + c, "v1", 100, 1000 + c));
    remote.push_back(Unit(std::string("pkg/") + c, "v2", 200, 2000 + c));
  }
  remote.push_back(Unit("pkg/f", "v2", 200, 3000));
  LoadLocal(local);
  Serve(remote);
  for (int i = 0; i < 3; ++i) ServeBundle(remote[size_t(i)]);  // d, e and f are not there yet

  AddPackage();
  EXPECT_EQ(Check(), true);
  EXPECT_EQ(ResUpdateMgr::S().needUpdateFileCount(), 6);
  log->Expect("Update Res Failed:");
  std::vector<int> events;
  ResUpdateMgr::S().AddPackage(nullptr, nullptr);  // ignored
  EXPECT_EQ(Update(), false) << "three bundles never came";
  EXPECT_EQ(ResUpdateMgr::S().alreadyUpdateFileCount(), 3);
  EXPECT_EQ(files.Count("/export_bundles/pkg/d"), 1 + ResPackageHandler::kMaxRetryPasses) << "retries are bounded";
  EXPECT_FALSE(fs::exists(Res(kPackage.configFile()))) << "the new index waits for a whole update";
  const std::string record = ReadFile(Res("export_bundles/pkg/update_config.bin"));
  EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 3);
  EXPECT_NE(record.find("pkg/a:v2:" + std::to_string(2000 + 'a') + ":200\n"), std::string::npos) << record;

  Restart();  // the app is stopped, and the missing bundles appear
  for (int i = 3; i < 6; ++i) ServeBundle(remote[size_t(i)]);
  LoadLocal(local);
  AddPackage(&events);
  EXPECT_EQ(Check(), true);
  EXPECT_EQ(ResUpdateMgr::S().needUpdateFileCount(), 3) << "the recorded bundles count as fetched";
  EXPECT_FLOAT_EQ(ResUpdateMgr::S().needUpdateFileSize(), float((2000 + 'd') + (2000 + 'e') + 3000));
  EXPECT_EQ(Update(), true);
  EXPECT_EQ(events, (std::vector<int>{ResUpdateMgr::RES_UPDATE_EVENT_FINISH}));
  for (char c : std::string("abc")) EXPECT_EQ(files.Count(std::string("/export_bundles/pkg/") + c), 1) << c;
  for (char c : std::string("def")) EXPECT_EQ(files.Count(std::string("/export_bundles/pkg/") + c), 1 + 3 + 1) << c;
  for (auto& u : remote) EXPECT_EQ(ReadFile(Res("export_bundles/" + u.abName)), Content(u)) << u.abName;
  EXPECT_TRUE(fs::exists(Res(kPackage.configFile()))) << "the new index is in place";
  EXPECT_FALSE(fs::exists(Res("export_bundles/pkg/update_config.bin"))) << "and the record gone";
  EXPECT_EQ(AssetDataTable::S().GetABUnit("pkg/f")->md5, "v2");
  EXPECT_FALSE(ResUpdateMgr::S().needUpdate());
  EXPECT_EQ(Check(), false) << "nothing is fetched twice";
}

TEST_F(HotUpdateTest, ABundleNamedToLeaveItsFolderTouchesNothingOutside) {
  LoadLocal({Unit("pkg/a", "v1", 100, 10)});
  Serve({Unit("pkg/a", "v2", 200, 10), Unit("../x", "v2", 200, 10), Unit("pkg/../../../y", "v2", 200, 10)});
  files.Put("/export_bundles/pkg/a", Pattern(10));
  files.Put("/x", "planted");
  files.Put("/y", "planted");
  log->Expect("leaves the bundle folder");
  AddPackage();
  EXPECT_EQ(Check(), false) << "an index that names such a bundle is refused whole";
  EXPECT_EQ(Update(), true);
  for (auto& seen : files.seen()) EXPECT_EQ(seen.path.find(".."), std::string::npos) << seen.path;
  EXPECT_EQ(files.Count("/x") + files.Count("/y") + files.Count("/export_bundles/pkg/a"), 0);
  for (auto& p : fs::recursive_directory_iterator(scratch.path)) EXPECT_NE(p.path().filename(), "x") << p.path();
  EXPECT_FALSE(fs::exists(fs::path(PathHelper::persistentDataPath4Res()).parent_path().parent_path() / "y"));

  // A record planted with such a name is read past.
  const std::string recordFile = Res("export_bundles/pkg/update_config.bin");
  fs::create_directories(fs::path(recordFile).parent_path());
  std::ofstream(recordFile) << "../x:m:1:1\npkg/a:v2:10:200\n";
  log->Expect("a bundle name outside its folder");
  ResUpdateRecord record(&kPackage);
  record.Load();
  ASSERT_EQ(record.records().size(), 1u);
  EXPECT_EQ(record.records()[0].name, "pkg/a");
}

TEST_F(HotUpdateTest, EqualIndexesNeedNothingAndAFailedIndexDownloadMeansNoUpdate) {
  std::vector<ABUnit> units{Unit("pkg/a", "v1", 100, 10), Unit("pkg/b", "v1", 100, 20)};
  LoadLocal(units);
  AddPackage();
  log->Expect("Download remote abConfig File Failed.");
  EXPECT_EQ(Check(), false) << "no index on the server";
  EXPECT_FALSE(ResUpdateMgr::S().needUpdate());

  Serve(units);
  EXPECT_EQ(Check(), false);
  EXPECT_EQ(Update(), true) << "at once";
  EXPECT_EQ(ResUpdateMgr::S().alreadyUpdateFileSize(), 0);

  // An older build with another checksum is not newer; a blacklisted bundle stays.
  ResUpdateMgr::S().Clear();
  ResPackage picky("pkg", "export_bundles/");
  picky.SetUpdateBlackList({"pkg/b"});
  ResUpdateMgr::S().AddPackage(&picky, nullptr);
  Serve({Unit("pkg/a", "v0", 50, 10), Unit("pkg/b", "v2", 200, 20), Unit("pkg/c", "v2", 200, 30)});
  EXPECT_EQ(Check(), true);
  EXPECT_EQ(ResUpdateMgr::S().needUpdateFileCount(), 1) << "only the new pkg/c";
  EXPECT_FLOAT_EQ(ResUpdateMgr::S().needUpdateFileSize(), 30);
}

TEST_F(HotUpdateTest, TheWholePackageAsOneArchive) {
  ASSERT_TRUE(WriteZip(scratch.path + "/pkg.zip", {{"pkg/a", "A"}, {"pkg/sub/b", "B"}}));
  ASSERT_TRUE(WriteZip(scratch.path + "/bad.zip", {{"pkg/ok", "fine"}, {"../../x", "escaped"}}));
  files.Put("/zips/pkg.zip", ReadFile(scratch.path + "/pkg.zip"));
  auto handler = Kivra::Make<ResPackageHandler>(kPackage);
  bool downloaded = false;
  handler->DownloadPackage([&](ResPackageHandler* h) { downloaded = h == handler.Get(); });
  ASSERT_TRUE(Until([&] { return downloaded; }));
  EXPECT_TRUE(fs::exists(PathHelper::persistentDownloadCachePath() + "export_bundles/pkg.zip"));
  std::optional<bool> unpacked;
  handler->UnZipPackage([&](ResPackageHandler*, bool ok) { unpacked = ok; });
  ASSERT_TRUE(Until([&] { return unpacked.has_value(); }));
  EXPECT_EQ(unpacked, true);
  EXPECT_EQ(ReadFile(Res("export_bundles/pkg/sub/b")), "B");

  fs::copy_file(scratch.path + "/bad.zip", PathHelper::persistentDownloadCachePath() + "export_bundles/pkg.zip",
                fs::copy_options::overwrite_existing);
  log->Expect("entry name leaves the target folder");
  unpacked.reset();
  handler->UnZipPackage([&](ResPackageHandler*, bool ok) { unpacked = ok; });
  ASSERT_TRUE(Until([&] { return unpacked.has_value(); }));
  EXPECT_EQ(unpacked, false);
  EXPECT_FALSE(fs::exists(Res("export_bundles/pkg/ok")));
  EXPECT_FALSE(fs::exists(Res("x")));
}

TEST_F(HotUpdateTest, RecordLinesAndDeleteLists) {
  const std::string file = Res("export_bundles/pkg/update_config.bin");
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream(file) << "pkg/a:m1:10:100\n\npkg/b:m2:20\npkg/c:m3:xx:300\npkg/d:m4:40:400\n";
  log->Expect("cannot read the line");
  ResUpdateRecord record(&kPackage);
  record.Load();
  ASSERT_EQ(record.records().size(), 1u) << "three fields are skipped, a bad number ends the reading";
  EXPECT_EQ(record.records()[0].fileSize, 10);
  record.AddRecord("pkg/e", "m5", 50, 500);
  record.Close();
  EXPECT_TRUE(ReadFile(file).ends_with("pkg/e:m5:50:500\n"));

  LoadLocal({Unit("pkg/a", "old", 1, 5)});
  std::ofstream(file) << "pkg/a:m1:10:100\npkg/e:m5:50:500\n";
  record.Load();
  record.ModifyAssetDataTable(AssetDataTable::S());
  EXPECT_EQ(AssetDataTable::S().GetABUnit("pkg/a")->md5, "m1");
  EXPECT_EQ(AssetDataTable::S().GetABUnit("pkg/a")->buildTime, 100);
  ASSERT_TRUE(AssetDataTable::S().GetABUnit("pkg/e"));
  EXPECT_EQ(AssetDataTable::S().GetABUnit("pkg/e")->fileSize, 50) << "a resumed bundle keeps its real size";
  record.Delete();
  EXPECT_FALSE(fs::exists(file));

  auto local = Kivra::Make<AssetDataTable>(), remote = Kivra::Make<AssetDataTable>(),
       empty = Kivra::Make<AssetDataTable>();
  local->AddAssetBundleName("pkg/a", {}, "", 1, 1);
  local->AddAssetBundleName("pkg/b", {}, "", 1, 1);
  local->AddAssetBundleName("pkg/c", {}, "", 1, 1);
  remote->AddAssetBundleName("pkg/b", {}, "", 1, 1);
  auto gone = ResPackageHandler::CalculateDeleteList(local.Get(), remote.Get());
  ASSERT_TRUE(gone);
  ASSERT_EQ(gone->size(), 2u);
  EXPECT_EQ((*gone)[0].abName, "pkg/c") << "last first";
  EXPECT_FALSE(ResPackageHandler::CalculateDeleteList(local.Get(), empty.Get()));
  EXPECT_FALSE(ResPackageHandler::CalculateDeleteList(nullptr, remote.Get()));
}
