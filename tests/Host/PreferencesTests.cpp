/*
 * Writes preferences under one engine, ends it, and reads them back under a second one in the same
 * data folder. It follows a change from pending, through the write at a frame's end or at engine
 * shutdown, to the value found after the restart.
 */
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Host/Desktop/Store/SqliteStore.h"
#include "Host/Paths.h"
#include "Host/Preferences.h"
#include "Host/ScratchFolder.h"
#include "Host/Store/PlayerStore.h"

// The platform's preference store keeps its values in the player's database,
// beside the key-value store but apart from its keys.
TEST(Preferences, TypedValuesSurviveARestartAndAFrameWritesThem) {
  // Declared before the engines so that the data folder already points here when the store opens,
  // and is removed only after they are gone.
  ScratchFolder scratch;
  {
    Kivra::Engine engine;
    auto& prefs = Host::Preferences();
    prefs.SetInt("music_state_key_1088", 1);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("ratio", 0.1f);
    prefs.SetString("save_lan", "Chinese (Simplified) \u4e2d\u6587");
    EXPECT_EQ(prefs.GetInt("volume", -5), -5) << "a key of another type reads as the fallback";
    EXPECT_EQ(prefs.GetString("missing", "x"), "x");
    auto& store = Host::SqliteStore::Running();
    EXPECT_EQ(store.path(), scratch.path + "/tercet/store.db");
    EXPECT_EQ(store.pendingCount(), 4u);
    engine.Step(1.0 / 60);
    EXPECT_EQ(store.pendingCount(), 0u) << "the frame's end wrote the changes";
    // No frame follows, so only the engine's shutdown can write this delete.
    prefs.DeleteKey("volume");
    Host::KeyValueStore().EncodeString("save_lan", "not the preference");
  }
  Kivra::Engine again;
  auto& prefs = Host::Preferences();
  EXPECT_EQ(prefs.GetInt("music_state_key_1088"), 1);
  EXPECT_EQ(prefs.GetString("save_lan"), "Chinese (Simplified) \u4e2d\u6587");
  EXPECT_EQ(prefs.GetFloat("ratio"), 0.1f) << "a float32 comes back bit for bit";
  EXPECT_FALSE(prefs.HasKey("volume")) << "the delete was written when the engine stopped";
  EXPECT_TRUE(prefs.Save());
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("save_lan"));
  EXPECT_EQ(Host::KeyValueStore().DecodeString("save_lan"), "not the preference");
}
