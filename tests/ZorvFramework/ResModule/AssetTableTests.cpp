// The asset index: the index file's format, shipped and downloaded packages,
// damaged downloads, the new-install check and the language packages.
#include <gtest/gtest.h>

#include "Host/Preferences.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

using namespace ZorvFramework;
using namespace framework_test;

namespace {

// Holds shipped content with two packages, atlases and levels, where the levels bundle depends on
// one in atlases. Nothing is on disk until a test calls WriteTo, so each test chooses what is
// shipped.
struct TableTest : FrameworkFixture {
  Content shipped;
  TableTest() {
    shipped.Add("atlases/ui", {}, {Content::Text("btn_green", "g")})
        .Add("levels/levels", {"atlases/ui"}, {Content::Text("Level1", "one")});
  }
  AssetDataTable& Table() { return AssetDataTable::S(); }
  // A download keeps the folder layout of the shipped files under the persistent folder, so a file
  // written here competes with the shipped index of the same key.
  fs::path DownloadedIndex(const std::string& key) {
    return persistentRes() / "export_bundles" / key / "asset_bindle_config.bin";
  }
  std::string IndexBytes(const Content& c, const std::string& key) {
    AssetDataPackage::RegisterRecordClasses();  // as the first load would
    return Nrbf::Write(c.Packages().at(key));
  }
};

}  // namespace

TEST_F(TableTest, TheIndexFileIsTheBinaryFormatWrittenAndReadBack) {
  AssetDataTable& table = Table();
  AssetDataTable::Package package;
  // The package key comes from the bundle's path, here atlases, and the package is made on first
  // use. The return value is the bundle's position in that package, the number that asset entries
  // use to refer to it.
  EXPECT_EQ(table.AddAssetBundleName("atlases/ui", {}, "aa", 10, 5, &package), 0);
  EXPECT_EQ(table.AddAssetBundleName("atlases/icons", {"atlases/ui", "textures/bg"}, "bb", 20, 6), 1);
  EXPECT_EQ(table.AddAssetBundleName("atlases/ui", {}, "cc", 30, 7), 0) << "a known bundle keeps its entry";
  // The arguments after the name are the asset type and then the bundle index, so this entry
  // belongs to atlases/icons. The two spellings differ just in the letters C and P.
  EXPECT_TRUE(table.AddAssetData("atlases", AssetData("Cà Phê", 1, 1)));
  EXPECT_FALSE(table.AddAssetData("atlases", AssetData("cà phê", 1, 0))) << "one name whatever its case";
  EXPECT_TRUE(log.Has("Already Add AssetData :cà phê"));
  // Adding an asset does not create a package; a bundle with that key has to be added first.
  EXPECT_FALSE(table.AddAssetData("nowhere", AssetData("x", 1, 0)));
  EXPECT_TRUE(log.Has("Not Find Group:nowhere"));
  ASSERT_TRUE(package);
  EXPECT_EQ(package->exportPath(), "atlases");

  const std::string out = (fs::path(data.path) / "out/").string();
  table.Save(out);
  const fs::path file = fs::path(out) / "atlases/asset_bindle_config.bin";
  const std::string bytes = ReadFile(file);
  // The header record, then the library record naming the framework.
  const std::string header("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x0c\x02\x00\x00\x00",
                           22);
  // The 22 bytes are the 17 of the header record and the first 5 of the library record: its type
  // 12 and the id 2. The explicit length is needed because the literal contains zero bytes.
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  // The 1 skips the length byte in front of the library's name.
  EXPECT_EQ(bytes.substr(header.size() + 1, std::string_view(kAssetIndexLibrary).size()), kAssetIndexLibrary);
  EXPECT_EQ(bytes.back(), '\x0b') << "ends with the end record";

  std::string why;
  bool foreign = false;
  auto back = AssetDataPackage::ReadFile(file.string(), why, foreign);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->m_Key, "atlases");
  ASSERT_EQ(back->m_ABUnitArray.size(), 2u);
  EXPECT_EQ(back->m_ABUnitArray[1].abDepends, (std::vector<std::string>{"atlases/ui", "textures/bg"}));
  EXPECT_TRUE(back->m_ABUnitArray[0].abDepends.empty());
  EXPECT_EQ(back->m_ABUnitArray[1].fileSize, 20);
  EXPECT_EQ(back->m_ABUnitArray[1].buildTime, 6);
  // One asset was added, yet there are three entries: each of the two bundles is also listed as an
  // asset under its own name. The added one therefore comes last, at position 2.
  ASSERT_EQ(back->m_AssetDataArray.size(), 3u);
  EXPECT_EQ(back->m_AssetDataArray[2].m_AssetName, "Cà Phê");
  EXPECT_EQ(back->m_AssetDataArray[2].m_AbIndex, 1);
  EXPECT_EQ(back->m_AssetDataArray[2].m_AssetType, 1);

  // Emptying the table first makes sure that the lookups below are answered from the file and not
  // from the entries added above.
  table.Reset();
  table.LoadPackageFromFile(file.string());
  table.SetI18NRes("EN");
  ASSERT_TRUE(table.GetAssetData("cà phê")) << "names are found whatever their case";
  EXPECT_EQ(table.GetAssetBundleName("cà PHê", 1), "atlases/icons");
}

// The bytes of a small index, record for record as the published format lays
// them out: each object's id as it is first met, strings inline, every other
// object after the one that refers to it.
TEST_F(TableTest, TheIndexFileIsTheBinaryFormatRecordForRecord) {
  // Builds the expected bytes by hand, without the writer under test, so a mistake in the writer
  // cannot cancel itself out. Each method returns the builder, so that one record can be written
  // as one chain.
  struct Out {
    std::string b;
    Out& u8(int v) { return b.push_back(char(v)), *this; }
    // Writes the lowest byte first. For example, le(5, 8) gives 05 and seven zero bytes, and
    // i32(-1) gives four ff bytes, since the value is shifted as an unsigned number.
    Out& le(int64_t v, int n) {
      for (int i = 0; i < n; ++i) b.push_back(char(uint64_t(v) >> (8 * i)));
      return *this;
    }
    Out& i32(int32_t v) { return le(v, 4); }
    Out& lps(std::string_view s) {  // all shorter than 128 bytes: one length byte
      return u8(int(s.size())), b += s, *this;
    }
    Out& str(int32_t id, std::string_view s) { return u8(6).i32(id).lps(s); }  // BinaryObjectString
    Out& ref(int32_t id) { return u8(9).i32(id); }                             // MemberReference
  } x;
  const std::string lib = kAssetIndexLibrary;
  x.u8(0).i32(1).i32(-1).i32(1).i32(0);  // SerializationHeaderRecord: root 1, version 1.0
  x.u8(12).i32(2).lps(lib);              // BinaryLibrary 2
  x.u8(5).i32(1).lps("ZorvFramework.AssetDataPackage+SerializeData").i32(4);  // ClassWithMembersAndTypes
  x.lps("m_Key").lps("m_ABUnitArray").lps("m_AssetDataArray").lps("m_BuildTime");
  x.u8(1).u8(4).u8(4).u8(0);  // String, Class, Class, Primitive
  x.lps("ZorvFramework.ABUnit[]").i32(2).lps("ZorvFramework.AssetData[]").i32(2).u8(9).i32(2);  // ..., Int64; library
  // The string is written in place as object 3, while the two arrays are just referred to as 4 and
  // 5. The build time follows as eight bare bytes, because its type was already given in the class
  // record.
  x.str(3, "levels").ref(4).ref(5).le(9, 8);
  x.u8(7).i32(4).u8(0).i32(1).i32(1).u8(4).lps("ZorvFramework.ABUnit").i32(2).ref(6);  // BinaryArray, single, rank 1
  x.u8(7).i32(5).u8(0).i32(1).i32(2).u8(4).lps("ZorvFramework.AssetData").i32(2).ref(7).ref(8);
  // Object 6 follows both arrays although array 4 refers to it: array 5 was referred to earlier
  // and so is written earlier.
  x.u8(5).i32(6).lps("ZorvFramework.ABUnit").i32(5);
  x.lps("abName").lps("abDepends").lps("md5").lps("buildTime").lps("fileSize");
  x.u8(1).u8(6).u8(1).u8(0).u8(0).u8(9).u8(8).i32(2);  // String, StringArray, String, Int64, Int32
  // The build time, 5, comes before the file size, 7. AddAssetBundleName takes these two in the
  // opposite order.
  x.str(9, "levels/levels").ref(10).str(11, "ab").le(5, 8).i32(7);
  x.u8(5).i32(7).lps("ZorvFramework.AssetData").i32(3).lps("m_AssetName").lps("m_AbIndex").lps("m_AssetType");
  x.u8(1).u8(0).u8(0).u8(8).u8(7).i32(2);  // String, Int32, Int16
  // This is the bundle's own entry: bundle index 0 in four bytes, then type 0 in two.
  x.str(12, "levels/levels").i32(0).le(0, 2);
  // The second asset names object 7 instead of repeating the class and member names, so just its
  // values follow.
  x.u8(1).i32(8).i32(7).str(13, "level1").i32(0).le(1, 2);  // ClassWithId: the class of object 7
  // Object 10 was referred to by object 6, but it is written after 7 and 8, which array 5 had
  // referred to before.
  x.u8(17).i32(10).i32(1).str(14, "config/tables");         // ArraySingleString
  x.u8(11);                                                 // MessageEnd

  AssetDataPackage::SerializeData data;
  data.m_Key = "levels";
  data.m_ABUnitArray = {{"levels/levels", {"config/tables"}, "ab", 5, 7}};
  // The constructor takes the type before the bundle index, while the file stores the index first.
  // For level1 that is type 1 and index 0 here, and index 0 and then type 1 in the bytes above.
  data.m_AssetDataArray = {AssetData("levels/levels", 0, 0), AssetData("level1", 1, 0)};
  data.m_BuildTime = 9;
  AssetDataPackage::RegisterRecordClasses();
  EXPECT_EQ(Nrbf::Write(data), x.b);
  std::string why;
  auto back = Nrbf::ReadAs<AssetDataPackage::SerializeData>(x.b, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->m_AssetDataArray[1].m_AssetType, 1);
}

TEST_F(TableTest, DamagedDownloadedIndexesAreLoggedAndSkippedAndTheGameStarts) {
  shipped.WriteTo(root);
  Content download;
  // The download is newer than the shipped package, so it would win if it were whole. Otherwise a
  // skipped file would prove nothing about the damage.
  download.buildTime = shipped.buildTime + 10;
  download.Add("levels/levels", {}, {Content::Text("Level9", "nine")});
  const std::string good = IndexBytes(download, "levels");

  // Changes the first match only. The class and member replacements keep the length of the
  // original, so the length bytes before them still fit and the changed name is the sole
  // difference.
  auto patched = [&](std::string_view from, std::string_view to) {
    std::string b = good;
    auto at = b.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    b.replace(at, from.size(), to);
    return b;
  };
  // Changes the records and then writes them properly, so the file parses and just its content is
  // wrong. Entry 1 is Level9, since entry 0 is the bundle itself.
  auto withUnit = [&](std::string name, int32_t index) {
    auto p = download.Packages().at("levels");
    p.m_ABUnitArray[0].abName = std::move(name);
    p.m_AssetDataArray[1].m_AbIndex = index;
    return Nrbf::Write(p);
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // In the case of the long string, the length byte 0x0d, the 13 characters of levels/levels,
  // becomes four bytes of seven bits each that claim 268,435,455 characters. In the index case the
  // package has one bundle, so 0 is the only valid index and 3 lies outside.
  const std::vector<Case> cases = {
      {"cut in the header", good.substr(0, 9)},
      {"cut in a record", good.substr(0, good.size() / 2)},
      {"cut before the end record", good.substr(0, good.size() - 1)},
      {"a class that is not registered", patched("ZorvFramework.AssetData", "ZorvFramework.AssetDat4")},
      {"a member that differs", patched("m_AbIndex", "m_AbIndeX")},
      {"a string longer than the file", patched("\x0dlevels/levels",
                                                "\xff\xff\xff\x7f"
                                                "levels/levels")},
      {"a bundle index out of range", withUnit("levels/levels", 3)},
      {"a bundle name that climbs out", withUnit("../../../etc/passwd", 0)},
      {"an absolute bundle name", withUnit("/etc/passwd", 0)},
      {"nothing at all", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(DownloadedIndex("levels"), c.bytes);
    // Each round starts with an empty log, or a line logged for an earlier case would satisfy the
    // check below.
    log.Clear();
    ResMgr::S()->Init();
    EXPECT_TRUE(log.Has("AssetDataTable:" + DownloadedIndex("levels").string())) << "logged with its path";
    EXPECT_TRUE(Table().GetAssetData("level1")) << "the shipped package stays";
    EXPECT_FALSE(Table().GetAssetData("level9"));
  }
  // The same file whole is taken, over the older shipped package.
  WriteFile(DownloadedIndex("levels"), good);
  log.Clear();
  ResMgr::S()->Init();
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  EXPECT_TRUE(Table().GetAssetData("level9"));
  // The newer package replaces the shipped one as a whole. They are not merged, so a name found
  // just in the older one is gone.
  EXPECT_FALSE(Table().GetAssetData("level1"));
}

TEST_F(TableTest, OfTwoPackagesWithOneKeyTheLaterBuildStaysWhateverTheOrder) {
  Content older, newer;
  older.buildTime = 100;
  newer.buildTime = 200;
  older.Add("levels/levels", {}, {Content::Text("old_level", "")});
  newer.Add("levels/levels", {}, {Content::Text("new_level", "")});
  const fs::path a = fs::path(data.path) / "a.bin", b = fs::path(data.path) / "b.bin";
  WriteFile(a, IndexBytes(older, "levels"));
  WriteFile(b, IndexBytes(newer, "levels"));
  // Both orders are needed: a table that keeps the last package loaded would pass with a, b, and
  // one that keeps the first would pass with b, a.
  for (auto order : {std::vector<fs::path>{a, b}, std::vector<fs::path>{b, a}}) {
    Table().Reset();
    for (auto& p : order) Table().LoadPackageFromFile(p.string());
    Table().SetI18NRes("EN");
    EXPECT_TRUE(Table().GetAssetData("new_level"));
    EXPECT_FALSE(Table().GetAssetData("old_level"));
    EXPECT_EQ(Table().allAssetDataPackages().size(), 1u);
  }
}

TEST_F(TableTest, ANewInstallDeletesDownloadedBundlesThatShipNewer) {
  shipped.WriteTo(root);
  Content download;
  download.buildTime = shipped.buildTime - 1000;
  download.Add("levels/levels", {}, {Content::Text("Level1", "stale")});
  auto p = download.Packages().at("levels");
  // The checksum has to differ from the shipped one, because the clean-up is for downloads that
  // are both older and different.
  p.m_ABUnitArray[0].md5 = "an older checksum";
  WriteFile(DownloadedIndex("levels"), Nrbf::Write(p));
  const fs::path stale = persistentRes() / "export_bundles/levels/levels";
  WriteFile(stale, "old bundle");

  Host::IPreferences& prefs = Host::Preferences();
  // The build time has 64 bits but the preference holds 32, so the low half is what gets stored
  // and compared.
  const int32_t shippedLow = int32_t(uint32_t(shipped.buildTime));
  struct Case {
    int32_t stored;
    bool isNew;
  };
  // A stored time that is at most 1 away from the shipped one, in either direction, counts as the
  // same build. A difference of 2 in either direction makes the install new.
  for (Case c : {Case{shippedLow - 1, false}, Case{shippedLow + 1, false}, Case{shippedLow, false},
                 Case{shippedLow + 2, true}, Case{shippedLow - 2, true}}) {
    SCOPED_TRACE(c.stored - shippedLow);
    // Matches the first shipped package, which leaves the build time as the only thing that can
    // decide the result.
    prefs.SetString(ResMgr::INNER_RES_PACKAGE, "atlases");
    prefs.SetInt(ResMgr::INNER_RES_BUILDTIME, c.stored);
    AssetDataTable::S().Reset();
    for (auto& [key, pkg] : shipped.Packages())
      AssetDataTable::S().LoadPackageFromFile((root / "export_bundles" / key / "asset_bindle_config.bin").string());
    EXPECT_EQ(ResMgr::S()->CheckIsNewInstall(), c.isNew);
  }
  // With the package name gone there is no record of an earlier start to match, so Init reports a
  // new install, cleans up and stores both values again.
  prefs.DeleteKey(ResMgr::INNER_RES_PACKAGE);
  ResMgr::S()->Init();
  EXPECT_TRUE(log.Has("Check Is New Install:True"));
  EXPECT_FALSE(fs::exists(stale)) << "the shipped bundle is newer and differs";
  EXPECT_EQ(prefs.GetString(ResMgr::INNER_RES_PACKAGE), "atlases") << "the first shipped package";
  EXPECT_EQ(prefs.GetInt(ResMgr::INNER_RES_BUILDTIME), shippedLow);
  log.Clear();
  // The first Init stored the shipped name and time, so this one finds them matching. The older
  // downloaded index must still lose to the shipped one by its build time.
  ResMgr::S()->Init();
  EXPECT_TRUE(log.Has("Check Is New Install:False"));
  EXPECT_TRUE(Table().GetAssetData("level1")) << "the older download is ignored";
}

TEST_F(TableTest, LanguagePackagesOtherThanEnglishAreInactive) {
  std::string key, path;
  // The key of a language bundle ends in the language in brackets, so each language is a package
  // of its own. The path keeps the plain folder name, because brackets are not part of the folders
  // on disk.
  AssetDataTable::GetPackageKeyFromABName("ui/i18res/en/texts", key, path);
  EXPECT_EQ(key, "ui/i18res/[en]");
  EXPECT_EQ(path, "ui/i18res/en");
  AssetDataTable::GetPackageKeyFromABName("levels/levels", key, path);
  EXPECT_EQ(key, "levels");

  for (auto [bundle, asset] : {std::pair{"x/i18res/FR/t", "fr_text"}, std::pair{"x/i18res/EN/t", "en_text"},
                               std::pair{"plain/b", "plain_text"}})
    Table().AddAssetBundleName(bundle, {}, "", 0, 0);
  Table().AddAssetData("x/i18res/[FR]", AssetData("fr_text", 1, 0));
  Table().AddAssetData("x/i18res/[EN]", AssetData("en_text", 1, 0));
  Table().AddAssetData("plain", AssetData("plain_text", 1, 0));
  // Choosing EN takes the FR package out of the lookups, while a package without a language is
  // found under any choice.
  Table().SetI18NRes("EN");
  EXPECT_FALSE(Table().GetAssetData("fr_text"));
  EXPECT_TRUE(Table().GetAssetData("en_text"));
  EXPECT_TRUE(Table().GetAssetData("plain_text"));
}

TEST_F(TableTest, CyclesAreFoundInTheTableItself) {
  // a/one names a/two before that bundle exists, so dependencies are kept as names and a bundle
  // may be added before those it needs. The chain ends at a/three and is no cycle.
  Table().AddAssetBundleName("a/one", {"a/two"}, "", 0, 0);
  Table().AddAssetBundleName("a/two", {"a/three"}, "", 0, 0);
  Table().AddAssetBundleName("a/three", {}, "", 0, 0);
  EXPECT_FALSE(Table().CheckCircleDepends());
  // These two depend on each other. The chain without a cycle stays in the table, so the check has
  // to look past it to find this pair.
  Table().AddAssetBundleName("b/one", {"b/two"}, "", 0, 0);
  Table().AddAssetBundleName("b/two", {"b/one"}, "", 0, 0);
  EXPECT_TRUE(Table().CheckCircleDepends());
  EXPECT_TRUE(log.Has("circle depend : "));
}

TEST_F(TableTest, ABundlePathIsWhereTheBundleIsNotBesideTheIndex) {
  shipped.WriteTo(root);
  ResMgr::S()->Init();
  EXPECT_EQ(Table().GetAssetBundlePath("level1"), PathHelper::streamingAssetsPath() + "export_bundles/levels/levels");
  // Only the bundle file is added; the index stays the shipped one and Init is not called again.
  // The path must therefore depend on where the bundle file exists at the time of the call.
  WriteFile(persistentRes() / "export_bundles/levels/levels", "downloaded");
  EXPECT_EQ(Table().GetAssetBundlePath("level1"),
            PathHelper::persistentDataPath4Res() + "export_bundles/levels/levels");
}
