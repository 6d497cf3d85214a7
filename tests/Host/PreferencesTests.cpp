#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Host/Desktop/FilePreferences.h"
#include "Host/Paths.h"
#include "Host/ScratchFolder.h"

using Host::FilePreferences;

TEST(Preferences, TypedValuesSurviveARestartAndAFrameWritesThem) {
  ScratchFolder scratch;
  std::string file;
  {
    Kivra::Engine engine;
    auto& prefs = Host::Preferences();
    file = static_cast<FilePreferences&>(prefs).path();
    EXPECT_EQ(file, scratch.path + "/tercet/prefs.json");
    prefs.SetInt("music_state_key_1088", 1);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetString("save_lan", "Chinese (Simplified) \u4e2d\u6587");
    EXPECT_EQ(prefs.GetInt("volume", -5), -5) << "a key of another type reads as the fallback";
    EXPECT_EQ(prefs.GetString("missing", "x"), "x");
    EXPECT_FALSE(std::filesystem::exists(file));
    engine.Step(1.0 / 60);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the frame's end wrote the changes";
    prefs.DeleteKey("volume");
  }
  Kivra::Engine again;
  auto& prefs = Host::Preferences();
  EXPECT_EQ(prefs.GetInt("music_state_key_1088"), 1);
  EXPECT_EQ(prefs.GetString("save_lan"), "Chinese (Simplified) \u4e2d\u6587");
  EXPECT_FALSE(prefs.HasKey("volume")) << "the delete was written when the engine stopped";
  prefs.SetFloat("f", 0.1f);
  ASSERT_TRUE(prefs.Save());
  FilePreferences reread(file);
  EXPECT_EQ(reread.GetFloat("f"), 0.1f) << "a float32 comes back bit for bit";
  reread.DeleteAll();
  EXPECT_FALSE(reread.HasKey("save_lan"));
}

TEST(Preferences, AnUnreadableFileIsSetAsideNotOverwritten) {
  ScratchFolder scratch;
  std::string file = scratch.path + "/prefs.json";
  std::ofstream(file) << "{ not json";
  std::vector<std::string> errors;
  Kivra::Log::SetEcho(false);
  int hook = Kivra::Log::AddHook([&](Kivra::LogLevel l, std::string_view m) {
    if (l == Kivra::LogLevel::Error) errors.emplace_back(m);
  });
  {
    FilePreferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("anything"));
    prefs.SetInt("a", 2);
    EXPECT_TRUE(prefs.Save());
  }
  Kivra::Log::RemoveHook(hook);
  Kivra::Log::SetEcho(true);
  ASSERT_EQ(errors.size(), 1u);
  int asides = 0;
  for (auto& e : std::filesystem::directory_iterator(scratch.path))
    if (e.path().filename().string().starts_with("prefs.json.unreadable-")) {
      ++asides;
      std::ifstream in(e.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text, "{ not json");
    }
  EXPECT_EQ(asides, 1);
  EXPECT_EQ(FilePreferences(file).GetInt("a"), 2);
}

TEST(Preferences, AFolderThatCannotBeWrittenKeepsTheValuesInMemory) {
  ScratchFolder scratch;
  std::string blocked = scratch.path + "/blocked";
  std::ofstream(blocked) << "a file where the folder should be";
  Kivra::Log::SetEcho(false);
  int errors = 0;
  int hook = Kivra::Log::AddHook([&](Kivra::LogLevel l, std::string_view) { errors += l == Kivra::LogLevel::Error; });
  {
    FilePreferences prefs(blocked + "/prefs.json");
    prefs.SetString("k", "v");
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.GetString("k"), "v");
  }
  Kivra::Log::RemoveHook(hook);
  Kivra::Log::SetEcho(true);
  EXPECT_EQ(errors, 2) << "the failed save, then the last try when the store closed";
}
