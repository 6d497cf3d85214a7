/*
 * Takes a level down to cipher bytes and a file on disk and back, then reads hand-written JSON for
 * the fields a level may lack. The round trips compare text or JSON, so the order of layers and
 * groups counts as well as their values. Bad input comes back as an empty result, which the tests
 * check before they look inside.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameScripts/Utilities/CryptoUtility.h"
#include "GameScripts/Utilities/LevelUtilities.h"

namespace {

// Sixteen characters, a length the cipher takes; the nine of "short key" are refused below.
constexpr const char* kKey = "0123456789abcdef";

TEST(LevelCipher, LengthsAndFailures) {
  // 16 bytes of text take a whole extra block of padding.
  const auto cipher = CryptoUtility::EncryptLevel("{\"level\":123456}", kKey);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(cipher->size(), 32u);
  EXPECT_EQ(CryptoUtility::DecryptLevel(*cipher, kKey), "{\"level\":123456}");

  EXPECT_FALSE(CryptoUtility::DecryptLevel({}, kKey));
  EXPECT_FALSE(CryptoUtility::DecryptLevel(std::vector<uint8_t>(15, 1), kKey));  // not whole blocks
  EXPECT_FALSE(CryptoUtility::DecryptLevel(*cipher, "short key"));
  EXPECT_FALSE(CryptoUtility::DecryptLevel(*cipher, "fedcba9876543210"));  // padding breaks under another key
  // Empty text is refused outright, not turned into a lone block of padding.
  EXPECT_FALSE(CryptoUtility::EncryptLevel("", kKey));
}

TEST(LevelFile, WriteThenReadKeepsOrderAndKinds) {
  LevelInfo info;
  info.level = 12;
  info.real = 12;
  LevelSeed seed;
  seed.seed = -5;
  // Set 3 before 1, and below layer 2 before 0, so a container that sorted its keys would fail the
  // order checks.
  seed.groups.set(3, 2);
  seed.groups.set(1, 1);
  info.seeds.push_back(seed);
  info.layers[2] = {LevelLayer(1, 1, 4)};
  info.layers[0] = {LevelLayer(0, 0, 4), LevelLayer(0, 2, 4)};
  info.layers[0][1].cardtype = std::make_shared<CardType>(CardType::Cake, 1);

  const auto path = std::filesystem::temp_directory_path() / "tercet_level_file_test";
  LevelUtilities::WriteLevelFile(info, path, kKey);
  const auto bytes = LevelUtilities::ReadFileBytes(path);
  // Removed before the first assertion, so a failed one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size() % 16, 0u);
  const auto back = LevelUtilities::DecryptLevelData(*bytes, kKey);
  ASSERT_TRUE(back);
  // Comparing the JSON covers seeds, layers, cells and kinds in one step.
  EXPECT_EQ(LevelUtilities::ToJson(*back), LevelUtilities::ToJson(info));
  EXPECT_EQ(back->layers.begin()->first, 2);           // layers keep the file's order
  EXPECT_EQ(back->seeds[0].groups.begin()->first, 3);  // so do groups
  EXPECT_FALSE(back->date);
  EXPECT_EQ(*back->layers.at(0)[1].cardtype, CardType(1, 1));
  EXPECT_FALSE(LevelUtilities::DecryptLevelData(*bytes, "fedcba9876543210"));
}

TEST(LevelFile, AbsentAndNullKinds) {
  const auto info =
      LevelUtilities::FromJson(R"({"level":3,"real":3,"date":"2025_6_1","seeds":[{"seed":9,"groups":{"1":2,"2":1}}],)"
                               R"("layers":{"1":[{"x":0,"y":0,"group":5},{"x":0,"y":2,"group":5,"cardtype":null}]}})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->date, "2025_6_1");
  EXPECT_EQ(info->seeds[0].groups.at(1), 2);
  const auto& cells = info->layers.at(1);
  ASSERT_TRUE(cells[0].cardtype);  // absent: a fresh normal kind
  EXPECT_EQ(*cells[0].cardtype, CardType(0, 0));
  EXPECT_FALSE(cells[1].cardtype);  // null stays null, and reads as normal
  EXPECT_EQ(KindOf(cells[1].cardtype), CardType::Normal);
  // Layer keys must be numbers: "one" fails the whole parse, not just that layer.
  EXPECT_FALSE(LevelUtilities::FromJson(R"({"layers":{"one":[]}})"));
}

}  // namespace
