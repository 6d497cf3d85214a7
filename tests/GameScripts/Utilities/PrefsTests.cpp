/*
 * Checks how preferences are written as text, encrypted and read back, and then the date and
 * geometry helpers. Values go in through CPlayerPrefs and are looked at either raw through MMKV or
 * through a typed getter, so both the stored form and its reading are pinned. Tests that need a
 * store or a clock build their own PlayerDevice first, and LogLines counts the messages logged
 * after it is made.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <clocale>

#include "GameScripts/Constants.h"
#include "GameScripts/Model/LevelCache.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/CryptoUtility.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"
#include "device/KeyValueStore/MMKV.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using Tarvo::MMKV::MMKV;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;

namespace {
// The stored form, computed apart from the game's code: AES-128-ECB, PKCS7, Base64.
std::string Reference(const std::string& plain, const std::string& key) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // ECB takes no IV, hence the null. The cipher reads 16 bytes from the key whatever its size, so
  // callers must pass at least that many.
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  // Padding adds between 1 and 16 bytes, so 16 spare bytes are enough for any text.
  std::vector<unsigned char> out(plain.size() + 16);
  int n = 0, last = 0;
  EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size()));
  EVP_EncryptFinal_ex(ctx, out.data() + n, &last);
  EVP_CIPHER_CTX_free(ctx);
  // Base64 turns each 3 bytes, rounded up, into 4 characters, plus one for the terminator: a
  // 16-byte cipher needs 4 * 6 + 1 = 25.
  std::vector<unsigned char> b64(4 * ((n + last + 2) / 3) + 1);
  EVP_EncodeBlock(b64.data(), out.data(), n + last);
  return reinterpret_cast<char*>(b64.data());
}

// True when SetBool accepts a V. A pointer converts to bool silently, so a plain bool parameter
// would take a string literal; this lets the test below prove at compile time that it doesn't.
template <class V>
concept TakesBoolValue = requires(V v) { CPlayerPrefs::SetBool("k", v, true); };
}  // namespace

TEST(Prefs, ValuesAreStoredAsTheBase64OfTheirAesText) {
  PlayerDevice device;
  const std::string& key = Constants::CryptoKey();
  // Stops the test here because Reference would read past the end of a shorter key.
  ASSERT_EQ(key.size(), 16u) << "the shipped setting";
  CPlayerPrefs::SetInt("a", 300, true);
  CPlayerPrefs::SetString("b", "300", true);
  // An int is stored as its decimal text, so 300 and "300" give the same cipher.
  EXPECT_EQ(MMKV::GetString("a"), Reference("300", key));
  EXPECT_EQ(MMKV::GetString("b"), MMKV::GetString("a")) << "same value, same text, whatever the key";

  const std::string sixteen = "0123456789abcdef";
  CPlayerPrefs::SetString("c", sixteen, true);
  EXPECT_EQ(ZorvFramework::EncryptUtil::DecodeBase64(MMKV::GetString("c"))->size(), 32u) << "a whole block of padding";
  CPlayerPrefs::SetString("e", "", true);
  EXPECT_TRUE(MMKV::HasKey("e"));
  EXPECT_EQ(MMKV::GetString("e", "x"), "") << "empty text is stored as it is";
  // The key exists, yet an empty text reads as the default, the same as a missing one.
  EXPECT_EQ(CPlayerPrefs::GetString("e", "default", true), "default");
  EXPECT_EQ(CPlayerPrefs::GetInt("e", 9, true), 9);
  CPlayerPrefs::SetString("p", "plain", false);
  EXPECT_EQ(MMKV::GetString("p"), "plain");
}

TEST(Prefs, TypedReadsFollowTheTextForms) {
  PlayerDevice device;
  EXPECT_EQ(CPlayerPrefs::GetInt("none", 4, true), 4);
  EXPECT_TRUE(CPlayerPrefs::GetBool("none", true, true));
  EXPECT_EQ(CPlayerPrefs::GetFloat("none", 2.5f, true), 2.5f);
  EXPECT_EQ(CPlayerPrefs::GetDouble("none", 2.5, true), 2.5);

  CPlayerPrefs::SetBool("b", true, true);
  // True is stored as the text "1", which the int reader understands.
  EXPECT_EQ(CPlayerPrefs::GetInt("b", 0, true), 1);
  CPlayerPrefs::SetInt("two", 2, true);
  // The default passed is true, so the false can only come from the stored 2.
  EXPECT_FALSE(CPlayerPrefs::GetBool("two", true, true)) << "only 1 is true";
  CPlayerPrefs::SetInt("neg", -42, true);
  EXPECT_EQ(CPlayerPrefs::GetString("neg", "", true), "-42");
  CPlayerPrefs::SetLong("l", -(1LL << 50), true);
  EXPECT_EQ(CPlayerPrefs::GetLong("l", 0, true), -(1LL << 50));
  CPlayerPrefs::SetDouble("d", 0.1 + 0.2, true);
  // Exact equality on purpose: 0.1 + 0.2 is 0.30000000000000004, and a text with fewer digits
  // would read back as another double.
  EXPECT_EQ(CPlayerPrefs::GetDouble("d", 0, true), 0.1 + 0.2);

  CPlayerPrefs::DeleteKey("b");
  EXPECT_FALSE(CPlayerPrefs::HasKey("b"));
  EXPECT_EQ(CPlayerPrefs::GetInt("b", 7, true), 7);

  static_assert(TakesBoolValue<bool>);
  static_assert(!TakesBoolValue<const char*>, "a text must not be stored as a bool");
}

TEST(Prefs, NumbersAreLocaleFreeAndOldCommaTextsStillRead) {
  PlayerDevice device;
  const char* had = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string that the pointer refers to.
  std::string saved = had ? had : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed; the forms must not change either way
  CPlayerPrefs::SetFloat("f", 1.5f, true);
  EXPECT_EQ(CPlayerPrefs::GetString("f", "", true), "1.5");
  EXPECT_EQ(CPlayerPrefs::GetFloat("f", 0, true), 1.5f);
  CPlayerPrefs::SetString("legacy", "12,75", true);
  // A comma is read as the decimal point, so "12,75" gives 12.75 rather than stopping at 12.
  EXPECT_EQ(CPlayerPrefs::GetFloat("legacy", 0, true), 12.75f);
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Prefs, DamagedValuesReadAsAbsentAndAreLoggedOncePerKey) {
  PlayerDevice device;
  LogLines log;
  MMKV::SaveString("bad", "not a cipher!");
  EXPECT_EQ(CPlayerPrefs::GetString("bad", "d", true), std::nullopt) << "null, not the default";
  EXPECT_EQ(CPlayerPrefs::GetInt("bad", 5, true), 5);
  EXPECT_EQ(CPlayerPrefs::GetInt("bad", 5, true), 5);
  EXPECT_EQ(CPlayerPrefs::GetDouble("bad", 5, true), 0) << "the double reader's own rule";
  // Four reads of the key through three getters, and still one line.
  EXPECT_EQ(log.Containing("\"bad\""), 1);
  // A new key whose first read is GetDouble, to show that this reader logs too and that the limit
  // is per key.
  MMKV::SaveString("badDouble", "not a cipher!");
  EXPECT_EQ(CPlayerPrefs::GetDouble("badDouble", 5, true), 0);
  EXPECT_EQ(log.Containing("\"badDouble\""), 1);

  // Well-formed Base64 and a whole cipher block, so the failure comes from the key and not from
  // the shape of the text.
  MMKV::SaveString("wrongkey", *CryptoUtility::EncryptString("12", "ffffffffffffffff"));
  EXPECT_EQ(CPlayerPrefs::GetString("wrongkey", "", true), std::nullopt);
  CPlayerPrefs::SetString("word", "twelve", true);
  EXPECT_EQ(CPlayerPrefs::GetInt("word", 3, true), 3);

  // Two ways for a record to fail after it decrypts: JSON cut off in the middle, then valid JSON
  // with a text where the level number belongs.
  CPlayerPrefs::SetString("rec", "{\"level\": ", true);
  EXPECT_EQ(CPlayerPrefs::GetRecord<LevelCache>("rec"), std::nullopt);
  CPlayerPrefs::SetString("rec2", "{\"level\": \"seven\"}", true);
  EXPECT_EQ(CPlayerPrefs::GetRecord<LevelCache>("rec2"), std::nullopt);
  EXPECT_EQ(log.Containing("\"rec\""), 1);
  EXPECT_EQ(log.Containing("\"rec2\""), 1);

  // Null, empty and the word "null" stay three things.
  EXPECT_EQ(SaveData::Ads_Add_CardsCountTime(), "null");
  // The word is written as ordinary text and read back as such, not taken for a missing value.
  SaveData::SetAds_Add_CardsCountTime("null");
  EXPECT_EQ(CPlayerPrefs::GetString(Constants::KEY_Ads_Add_CardsCountTime, "", true), "null");
}

TEST(Prefs, AStoreThatIsDownIsReportedOnceForARunOfFailedWrites) {
  PlayerDevice device;
  LogLines log;
  // Reset first so the old engine is gone before the new one is built; assigning alone would
  // construct the new one while the old still lives.
  device.engine.reset();
  device.engine = std::make_unique<Kivra::Engine>();  // no store started
  CPlayerPrefs::SetInt("a", 1, true);
  CPlayerPrefs::SetInt("b", 2, true);
  EXPECT_EQ(log.Count(Kivra::LogLevel::Error, "refused by the key-value store"), 1);
  // The write was lost, so the read falls back to its default.
  EXPECT_EQ(CPlayerPrefs::GetInt("a", 0, true), 0);
}

TEST(Prefs, InstallDaysCountLocalCalendarDays) {
  PlayerDevice device;
  device.SetNow(2025, 6, 1, 23, 30);
  CPlayerPrefs::SetString(Constants::KEY_APP_INSTALL_DATE, "20250601233000", true);
  EXPECT_TRUE(TimeUtilities::IsFirstDay());
  EXPECT_EQ(TimeUtilities::InstallDays(), 0);
  // One hour on it is 00:30 on 2 June: a new calendar day, though far less than 24 hours have
  // passed.
  device.Advance(3600);
  EXPECT_FALSE(TimeUtilities::IsFirstDay());
  EXPECT_EQ(TimeUtilities::InstallDays(), 1);
  device.SetNow(2025, 6, 11, 0, 0, 1);
  // Just over nine full days since 23:30 on 1 June, but ten dates later. Dividing the elapsed time
  // by 24 hours would give 9.
  EXPECT_EQ(TimeUtilities::InstallDays(), 10);

  LogLines log;
  CPlayerPrefs::SetString(Constants::KEY_APP_INSTALL_DATE, "2025/06/01", true);
  EXPECT_TRUE(TimeUtilities::IsFirstDay()) << "an unreadable install date counts as today";
  EXPECT_EQ(TimeUtilities::InstallDays(), 0);
  // Both readers met the bad date, and one warning covers them.
  EXPECT_EQ(log.Count(Kivra::LogLevel::Warning, Constants::KEY_APP_INSTALL_DATE), 1);
}

TEST(Prefs, DateTextsAndTheClock) {
  PlayerDevice device;
  const Kivra::DateTime colon = TimeUtilities::FormatDateTime("2025-03-04 05:06:07");
  // Dots between the time parts read the same as colons, while writing uses colons. Slashes in the
  // date are not accepted and give MinValue.
  EXPECT_EQ(TimeUtilities::FormatDateTime("2025-03-04 05.06.07"), colon);
  EXPECT_EQ(TimeUtilities::FormatDateTime(colon), "2025-03-04 05:06:07");
  EXPECT_EQ(TimeUtilities::FormatDateTime("2025/03/04 05:06:07"), Kivra::DateTime::MinValue());
  device.nowMs = 1000;
  EXPECT_EQ(TimeUtilities::CurrentTimeMillis(), 1000);
  // Half past midnight on New Year's Day, so yesterday has to step back over the day, month and
  // year.
  device.SetNow(2025, 1, 1, 0, 30);
  EXPECT_EQ(TimeUtilities::GetTodayDate(), "2025-01-01");
  EXPECT_EQ(TimeUtilities::GetYesterdayData(), "2024-12-31");
}

TEST(Prefs, TilesOverlapWithinOneHalfTileAndAnglesPlacePoints) {
  struct Case {
    int row, col, otherRow, otherCol;
    bool overlap;
  };
  // Tiles overlap when rows and columns both differ by less than 2. From (6,4), (7,5) is 1 and 1
  // away and overlaps; (6,6) is 2 columns away and only touches.
  for (auto c : {Case{6, 4, 7, 5, true}, Case{6, 4, 6, 4, true}, Case{6, 4, 6, 6, false}, Case{0, 4, 9, 6, false},
                 Case{2, 0, 4, 0, false}, Case{3, 3, 2, 2, true}})
    EXPECT_EQ(GameUtilities::Overlaps(c.row, c.col, c.otherRow, c.otherCol), c.overlap)
        << c.row << "," << c.col << " and " << c.otherRow << "," << c.otherCol;
  // The angle is in degrees, counted from the x axis: 90 at distance 10 lands on (0, 10). The
  // start's z of 5 is not carried over; the result has 0.
  auto p = GameUtilities::GetPositionWithAngleAndDistance({0, 0, 5}, 10, 90);
  // A tolerance, since the cosine of 90 degrees doesn't come out as exactly zero in floating
  // point.
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 10, 1e-5);
  EXPECT_EQ(p.z, 0);
}
