/*
 * Exercises the static MMKV key-value interface over the desktop's Java class: the timing of its
 * start, typed reads, restarts and a library that cannot be found. Tests use the store a
 * PlayerDevice has brought up, except where they replace its engine, remove the class or build an
 * AndroidMMKV themselves. Without a usable store, reads give the caller's default and writes
 * answer false.
 */
#include <gtest/gtest.h>

#include "Host/Desktop/Java/MmkvClass.h"
#include "Host/Java/JavaBridge.h"
#include "device/KeyValueStore/AndroidMMKV.h"
#include "device/KeyValueStore/MMKV.h"
#include "device/KeyValueStore/MMKVHelper.h"
#include "support/PlayerDevice.h"

using Tarvo::MMKV::MMKV;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;

TEST(KeyValueStore, UsableFromTheFrameAfterInitAndKeptAcrossARestart) {
  PlayerDevice device;
  // The old engine is destroyed before its successor is built; a plain assignment would have both
  // alive for a moment.
  device.engine.reset();
  device.engine = std::make_unique<Kivra::Engine>();
  MMKV::Init();
  EXPECT_FALSE(MMKV::SaveString("k", "v")) << "the helper starts on the next frame";
  EXPECT_EQ(MMKV::GetString("k", "none"), "none");
  device.Step();
  ASSERT_TRUE(MMKV::SaveString("k", "v"));
  EXPECT_TRUE(MMKV::HasKey("k"));

  device.Restart();
  EXPECT_EQ(MMKV::GetString("k", "none"), "v");
  MMKV::RemoveKey("k");
  EXPECT_FALSE(MMKV::HasKey("k"));
  EXPECT_EQ(MMKV::GetString("k", "none"), "none");
}

TEST(KeyValueStore, TypedValuesReadBackAndAnotherTypeGivesTheDefault) {
  PlayerDevice device;
  EXPECT_TRUE(MMKV::SaveInt("i", -7));
  EXPECT_TRUE(MMKV::SaveBool("b", true));
  // 1 << 40 needs more than 32 bits, so a path through int would lose it. Likewise the double 0.1
  // below would not compare equal after being kept as a float.
  EXPECT_TRUE(MMKV::SaveLong("l", 1LL << 40));
  EXPECT_TRUE(MMKV::SaveFloat("f", 0.1f));
  EXPECT_TRUE(MMKV::SaveDouble("d", 0.1));
  EXPECT_EQ(MMKV::GetInt("i", 0), -7);
  EXPECT_TRUE(MMKV::GetBool("b", false));
  EXPECT_EQ(MMKV::GetLong("l", 0), 1LL << 40);
  EXPECT_EQ(MMKV::GetFloat("f", 0), 0.1f);
  EXPECT_EQ(MMKV::GetDouble("d", 0), 0.1);
  EXPECT_EQ(MMKV::GetString("i", "text"), "text");
  EXPECT_EQ(MMKV::GetInt("missing", 5), 5);
  MMKV::CleanAll();
  EXPECT_FALSE(MMKV::HasKey("i"));
}

TEST(KeyValueStore, ALibraryThatGivesNoStoreLeavesTheGamePlayableOnDefaults) {
  LogLines log;
  // Removed before the PlayerDevice exists, because its start-up is what tries the store and logs
  // the error; the inner block ends that device before the class returns.
  Host::JavaBridge::UnregisterClass(Host::Mmkv::kClass);
  {
    PlayerDevice device;
    EXPECT_EQ(log.Count(Kivra::LogLevel::Error, "MMKV Initialize Failed"), 1);
    EXPECT_FALSE(MMKV::HasKey("k"));
    EXPECT_FALSE(MMKV::SaveString("k", "v"));
    EXPECT_EQ(MMKV::GetInt("k", 3), 3);
    MMKV::RemoveKey("k");
    MMKV::SetLogLevel(Tarvo::MMKV::LogLevel::LevelNone);
  }
  Host::Mmkv::Register();
}

TEST(KeyValueStore, AStoreThatFailedToStartThrowsItsReasonAndRefusesWrites) {
  PlayerDevice device;
  Host::JavaBridge::UnregisterClass(Host::Mmkv::kClass);
  Tarvo::MMKV::AndroidMMKV broken;
  try {
    broken.Init();
    ADD_FAILURE() << "no store, no start";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "MMKV Initialize Failed");
  }
  // The class is back before the checks below, which shows that the failed object stays unusable
  // and does not start itself on a later call.
  Host::Mmkv::Register();
  EXPECT_FALSE(broken.isInitialized());
  EXPECT_FALSE(broken.HasKey("k"));
  EXPECT_FALSE(broken.PutString("k", "v"));
  EXPECT_EQ(broken.GetString("k", "d"), "d");
  EXPECT_EQ(broken.GetDouble("k", 2.5), 2.5);
}

TEST(KeyValueStore, TheLogLevelReachesTheLibraryAsItsConstant) {
  PlayerDevice device;
  EXPECT_NO_THROW(MMKV::SetLogLevel(Tarvo::MMKV::LogLevel::LevelNone));
  Host::JavaClass levels(Host::Mmkv::kLogLevelClass);
  EXPECT_EQ(levels.GetStatic<Host::JavaObject>("LevelNone").Get<std::string>("name"), "LevelNone");
}
