// The progress record is stored every frame of play: its JSON, the cipher and
// the store call must cost microseconds. Reports percentiles of single calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "device/KeyValueStore/MMKV.h"

namespace {

struct Device {
  std::string folder;
  std::unique_ptr<Kivra::Engine> engine;
  Device() {
    char pattern[] = "/tmp/tercet-bench-XXXXXX";
    folder = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    MainGame::GameSettings::UseFile(TERCET_SOURCE_DIR "/content/config/settings.json");
    engine = std::make_unique<Kivra::Engine>();
    Tarvo::MMKV::MMKV::Init();
    engine->Step(1.0 / 60.0);
    auto& progress = MainGame::LevelCacheMgr::S();
    progress.InitLevelCache(120, 120);
    for (int i = 0; i < 40; ++i) progress.UpdateMerged(i % 5 + 2);  // a long attempt's record
  }
  ~Device() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void Percentiles(benchmark::State& state, std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  auto at = [&](double p) { return us[std::min(us.size() - 1, size_t(p * double(us.size())))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["p99.9_us"] = at(0.999);
}

// One call of the per-frame save: record to JSON, AES, Base64, bridge, store.
void BM_ProgressRecordSave(benchmark::State& state) {
  Device device;
  auto& progress = MainGame::LevelCacheMgr::S();
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    progress.UpdatePlayedTime();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  Percentiles(state, us);
}
BENCHMARK(BM_ProgressRecordSave)->Iterations(20000);

// A whole empty frame that saved the record, with the store's end-of-frame write.
void BM_FrameWithProgressSave(benchmark::State& state) {
  Device device;
  auto& progress = MainGame::LevelCacheMgr::S();
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    progress.UpdatePlayedTime();
    device.engine->Step(1.0 / 60.0);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  Percentiles(state, us);
}
BENCHMARK(BM_FrameWithProgressSave)->Iterations(2000);

}  // namespace
