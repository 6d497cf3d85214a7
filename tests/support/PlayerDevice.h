#pragma once
// One device for player-data tests: a data folder of its own, an engine
// started on it with a pinned seed and clock, and the key-value store up.
// Restart() ends the engine and starts another on the same folder, as
// quitting and opening the app would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "GameScripts/App/AppVersionMgr.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "GameScripts/Utilities/LocationUtilities.h"
#include "device/KeyValueStore/MMKV.h"

#ifndef TERCET_SOURCE_DIR
#error "tests of player data need TERCET_SOURCE_DIR"
#endif

namespace TestSupport {

// The log lines written while it lives, echo off.
struct LogLines {
  std::vector<std::pair<Kivra::LogLevel, std::string>> all;
  int hook;
  LogLines() {
    Kivra::Log::SetEcho(false);
    hook = Kivra::Log::AddHook([this](Kivra::LogLevel l, std::string_view m) { all.emplace_back(l, std::string(m)); });
  }
  ~LogLines() {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
  }
  int Count(Kivra::LogLevel level, std::string_view part = {}) const {
    int n = 0;
    for (auto& [l, m] : all) n += l == level && m.find(part) != std::string::npos;
    return n;
  }
  int Containing(std::string_view part) const {
    int n = 0;
    for (auto& [l, m] : all) n += m.find(part) != std::string::npos;
    return n;
  }
};

class PlayerDevice {
 public:
  explicit PlayerDevice(uint64_t seed = 1) : seed(seed) {
    char pattern[] = "/tmp/tercet-player-XXXXXX";
    folder = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    MainGame::GameSettings::UseFile(TERCET_SOURCE_DIR "/content/config/settings.json");
    Start();
  }
  ~PlayerDevice() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void Start() {
    MainGame::LocationUtilities::countyCode.clear();
    MainGame::DailyawardMgr::FristOpenDailyAwardPanel = false;
    engine = std::make_unique<Kivra::Engine>();
    engine->random.Seed(seed);
    engine->clock.wallSource = [this] { return nowMs; };
    engine->clock.offsetSource = [](int64_t) { return 0; };
    Tarvo::MMKV::MMKV::Init();
    Step();
  }
  void Restart() {
    engine.reset();
    Start();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(1.0 / 60.0);
  }
  // Local time equals UTC on this device.
  void SetNow(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    nowMs = Kivra::DateTime(year, month, day, hour, minute, second, 0, Kivra::DateTimeKind::Utc).ToUnixMilliseconds();
  }
  void Advance(double seconds) { nowMs += int64_t(seconds * 1000); }

  uint64_t seed;
  std::string folder;
  int64_t nowMs = Kivra::DateTime(2025, 6, 1, 12, 0, 0, 0, Kivra::DateTimeKind::Utc).ToUnixMilliseconds();
  std::unique_ptr<Kivra::Engine> engine;
};

}  // namespace TestSupport
