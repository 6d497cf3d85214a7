// JSON files, plain and encrypted, save-data records with their dirty flag,
// and "$type" members that name only registered classes.
#include <gtest/gtest.h>

#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/App/KivraBehaviour.h"
#include "ZorvFramework/Scripts/Framework/App/Settings.h"
#include "ZorvFramework/Scripts/Framework/DataRecordModule/DataClassHandler.h"
#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"
#include "ZorvFramework/Scripts/Tools/Serialize/SerializeHelper.h"

using namespace ZorvFramework;
using namespace framework_test;

namespace {

// The member initialiser gives level 0 and InitWithDefaultData gives 1, so a level of 1 after
// loading shows that the defaults were applied.
struct Progress : IDataClass {
  int32_t level = 0;
  std::string name;
  KIVRA_FIELDS(Progress, level, name)
  void InitWithDefaultData() override { level = 1; }
  // Left out of KIVRA_FIELDS, so it is not part of the saved data and counts only the calls made
  // on this object.
  int loads = 0;
  void OnDataLoadFinish() override { ++loads; }

 protected:
  // Hands the base class the field table of the derived record, which it has no other way to know;
  // ToString lists level and name in this order.
  const Kivra::FieldTable* DataFields() const override { return &KivraFields(); }
};

// The virtual destructor makes the type polymorphic, which dynamic_cast and typeid need to tell a
// CoinReward from a plain Reward.
struct Reward {
  virtual ~Reward() = default;
  int32_t count = 0;
  KIVRA_FIELDS(Reward, count)
};
struct CoinReward : Reward {
  int32_t bonus = 0;
  KIVRA_FIELDS_DERIVED(CoinReward, Reward, bonus)
};
// No test registers this type with JsonTypes. Registering it would break the last check of the
// type name test, which expects writing it to fail.
struct PropReward : Reward {
  std::string prop;
  KIVRA_FIELDS_DERIVED(PropReward, Reward, prop)
};
struct Box {
  Polymorphic<Reward> first;
  Polymorphic<Reward> second;
  KIVRA_FIELDS(Box, first, second)
};

struct SerializeTest : FrameworkFixture {
  // The key and IV written here have to match those given to UnAesStr in the first test, which
  // decrypts the file without going through SerializeHelper.
  SerializeTest() {
    // The settings file of a shipped build.
    WriteFile(root / "Resources/Config/settings.json",
              R"({"saveDataKey": "plumtraveno", "saveDataIV": "gorbalintex"})");
  }
  std::string Path(const std::string& name) { return (fs::path(data.path) / name).string(); }
};

}  // namespace

TEST_F(SerializeTest, JsonFilesArePlainOrEncryptedWithTheSettingsKey) {
  Progress p;
  p.level = 12;
  p.name = "Ann";
  ASSERT_TRUE(SerializeHelper::SerializeJson(Path("plain.json"), &p, false));
  EXPECT_EQ(ReadFile(Path("plain.json")), R"({"level":12,"name":"Ann"})");

  ASSERT_TRUE(SerializeHelper::SerializeJson(Path("secret.json"), &p, true));
  const std::string secret = ReadFile(Path("secret.json"));
  // The Base64 text has to be one unbroken line.
  EXPECT_EQ(secret.find('\n'), std::string::npos);
  auto raw = EncryptUtil::DecodeBase64(secret);
  ASSERT_TRUE(raw);
  // AES works in blocks of 16 bytes. The JSON has 25 characters, so the encrypted bytes must have
  // been padded to at least 32.
  EXPECT_EQ(raw->size() % 16, 0u);
  EXPECT_EQ(EncryptUtil::UnAesStr(secret, "plumtraveno", "gorbalintex"), R"({"level":12,"name":"Ann"})");

  auto back = SerializeHelper::DeserializeJson<Progress>(Path("secret.json"), true);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->level, 12);
  // Read as plain, the file holds Base64 and not JSON, so parsing fails, no object comes back and
  // the error is logged.
  EXPECT_FALSE(SerializeHelper::DeserializeJson<Progress>(Path("secret.json"), false));
  EXPECT_TRUE(log.Has("json to obj error :"));

  // The failed read above left a line in the log, which would spoil the check for an empty log
  // below.
  log.Clear();
  WriteFile(Path("empty.json"), "");
  EXPECT_FALSE(SerializeHelper::DeserializeJson<Progress>(Path("empty.json"), false));
  EXPECT_FALSE(SerializeHelper::DeserializeJson<Progress>(Path("missing.json"), false));
  EXPECT_TRUE(log.lines.empty()) << "an empty or missing file is no error";
  ASSERT_TRUE(SerializeHelper::SerializeXML(Path("progress.xml"), &p));
  EXPECT_NE(ReadFile(Path("progress.xml")).find("<Progress>"), std::string::npos);
  EXPECT_NE(ReadFile(Path("progress.xml")).find("<name>Ann</name>"), std::string::npos);
  EXPECT_FALSE(SerializeHelper::SerializeJson<Progress>("", &p, false));
  EXPECT_FALSE(SerializeHelper::SerializeJson<Progress>(Path("x.json"), nullptr, false));
  // A folder of that name makes opening the file for writing fail.
  fs::create_directories(Path("taken.json"));
  EXPECT_FALSE(SerializeHelper::SerializeJson(Path("taken.json"), &p, true)) << "a failed write is no success";
  EXPECT_TRUE(log.Has("write file error:"));
}

TEST_F(SerializeTest, ASaveDataRecordIsWrittenWhenDirtyAndStaysDirtyWhenTheWriteFails) {
  auto handler = Kivra::Make<DataClassHandler<Progress>>();
  handler->Load();
  ASSERT_TRUE(handler->data());
  EXPECT_EQ(handler->data()->level, 1) << "defaults on a missing file";
  // A record filled with defaults counts as dirty, so the Save(false) below writes the file
  // although no field was changed.
  EXPECT_TRUE(handler->data()->isDirty());
  EXPECT_EQ(handler->data()->loads, 1);
  const std::string path = handler->dataFilePath();
  EXPECT_NE(path.find("//cache/"), std::string::npos) << "the persistent path ends in / already";
  EXPECT_TRUE(handler->Save(false));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_FALSE(handler->Save(false)) << "nothing to write";
  // With true the record is written even though the first save left it unmarked.
  EXPECT_TRUE(handler->Save(true));

  // Another handler of the type reads the same file.
  handler->data()->level = 7;
  // level is a plain integer, so assigning it marks nothing; without this call Save(false) would
  // find nothing to write.
  handler->data()->SetDataDirty();
  handler->Save(false);
  // Neither handler was given a file name, so both use the default one for Progress.
  auto again = Kivra::Make<DataClassHandler<Progress>>();
  again->Load();
  EXPECT_EQ(again->data()->level, 7);
  EXPECT_FALSE(again->data()->isDirty());
  EXPECT_EQ(again->data()->ToString(), "[name=level,value=7][name=name,value=]");

  // A folder where the file should be: the write fails and the record stays dirty.
  auto blocked = Kivra::Make<DataClassHandler<Progress>>();
  blocked->SetFileName("blocked");
  // The folder is made before Load, so there is no file to read and the record starts dirty from
  // its defaults. It must still be dirty after the failed save, or a later Save(false) would skip
  // the data that was not written.
  fs::create_directories(blocked->dataFilePath());
  blocked->Load();
  EXPECT_NE(blocked->dataFilePath().find("/cache/blocked"), std::string::npos) << "a chosen name is not hashed";
  EXPECT_FALSE(blocked->Save(false));
  EXPECT_TRUE(blocked->data()->isDirty());
}

TEST_F(SerializeTest, AutomaticSavingWritesAtTheEndOfTheFrameThatDirtiedIt) {
  auto handler = Kivra::Make<DataClassHandler<Progress>>();
  handler->SetFileName("auto");
  handler->Load();
  handler->EnableAutoSave();
  // The defaults from Load are already dirty, so the first frame writes the file without any
  // change by the test.
  Frames(1);
  EXPECT_TRUE(fs::exists(handler->dataFilePath()));
  EXPECT_FALSE(handler->data()->isDirty());
  handler->data()->level = 3;
  handler->data()->SetDataDirty();
  Frames(1);
  // A new handler with the same file name proves that level 3 reached the disk and not just the
  // first handler's memory.
  auto again = Kivra::Make<DataClassHandler<Progress>>();
  again->SetFileName("auto");
  again->Load();
  EXPECT_EQ(again->data()->level, 3);
}

TEST_F(SerializeTest, TypeNamesAreWrittenForDerivedValuesAndReadOnlyWhenRegistered) {
  // Ties the C++ type to the name used in "$type", for writing and for reading.
  JsonTypes::Register<CoinReward, Reward>("Game.CoinReward, Game");
  Box box;
  box.first.value = std::make_shared<Reward>();
  box.first.value->count = 1;
  auto coins = std::make_shared<CoinReward>();
  coins->count = 2;
  coins->bonus = 5;
  box.second.value = coins;
  const std::string json = JsonHelper::ToJson(box);
  // The first value is exactly the member's declared type, so it carries no "$type"; the second is
  // derived and needs one to be read back as CoinReward. The inherited count comes before bonus.
  EXPECT_EQ(json, R"({"first":{"count":1},"second":{"$type":"Game.CoinReward, Game","count":2,"bonus":5}})");

  auto back = JsonHelper::ToObject<Box>(json);
  ASSERT_TRUE(back);
  auto* c = dynamic_cast<CoinReward*>(back->second.value.get());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->bonus, 5);
  // typeid on a reference to a polymorphic object gives its real type, so a derived object would
  // be noticed here.
  const Reward& first = *back->first.value;
  EXPECT_EQ(typeid(first), typeid(Reward));

  // Input may name any class; only registered ones are made.
  EXPECT_FALSE(JsonHelper::ToObject<Box>(R"({"first":{"$type":"System.IO.FileInfo, mscorlib"}})"));
  EXPECT_TRUE(log.Has("json to obj error :"));
  Box unregistered;
  unregistered.first.value = std::make_shared<PropReward>();
  // An unregistered derived value makes the whole text empty, so its type is not silently dropped.
  EXPECT_EQ(JsonHelper::ToJson(unregistered), "");
  EXPECT_TRUE(log.Has("to json error:"));
}
