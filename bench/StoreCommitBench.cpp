// What the player's store costs a frame: a few values of encrypted JSON
// written and committed as one transaction. The budget is 0.2 ms at the 99.9th
// percentile, so each frame is timed alone and the tail is reported besides
// the mean.
//
// StoreCommit is what the frame pays: the writes and the hand-over to the
// writer thread. StoreCommitInline runs the transaction itself on the timed
// thread (as the writer does, checkpoints included), to show what the frame
// no longer waits for. Frames are paced by a gap (untimed), as in the game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Host/Desktop/Store/SqliteStore.h"

namespace {

std::string CipherText(int n, size_t length) {
  static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  s.reserve(length);
  uint32_t x = 2463534242u + uint32_t(n);
  while (s.size() < length) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    s += kBase64[x % 64];
  }
  return s;
}

// Arguments: keys written per frame, microseconds between frames.
void Run(benchmark::State& state, bool inlineWrites) {
  const auto folder = std::filesystem::temp_directory_path() / ("tercet-bench-store-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  const int keys = int(state.range(0));
  const auto gap = std::chrono::microseconds(state.range(1));
  // Values made ahead, so only the store is timed.
  std::vector<std::string> values;
  for (int i = 0; i < 4096; ++i) values.push_back(CipherText(i, 216));
  std::vector<std::string> names;
  for (int k = 0; k < keys; ++k) names.push_back(k == 0 ? "user_level_cache" : "key_" + std::to_string(k * 7));

  std::vector<double> micros;
  {
    Host::StoreOptions options;
    options.folder = folder.string();
    options.inlineWrites = inlineWrites;
    Host::SqliteStore store(options);
    auto& kv = store.keyValues();
    // A played-in store: some hundred keys already there.
    for (int i = 0; i < 150; ++i) kv.EncodeString("key_" + std::to_string(i), CipherText(i, 44));
    store.Commit();

    micros.reserve(size_t(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
      ++frame;
      const auto start = std::chrono::steady_clock::now();
      // The progress record every frame, and now and then a coin or prop change.
      for (int k = 0; k < keys; ++k) kv.EncodeString(names[size_t(k)], values[size_t(frame + k) % values.size()]);
      const bool wrote = store.Commit();
      const auto end = std::chrono::steady_clock::now();
      if (wrote) {
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      } else {
        state.SkipWithError("commit failed");
        break;
      }
      std::this_thread::sleep_for(gap);
    }
  }
  std::filesystem::remove_all(folder);
  if (micros.empty()) return;

  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
}

void StoreCommit(benchmark::State& state) { Run(state, false); }
void StoreCommitInline(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(StoreCommit)
    ->ArgNames({"keys", "gap_us"})
    ->Args({1, 1000})
    ->Args({3, 1000})
    ->Args({5, 1000})
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
// At the game's own pace, 60 frames a second: slower to run, closest to play.
BENCHMARK(StoreCommit)->ArgNames({"keys", "gap_us"})->Args({3, 16667})->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreCommitInline)
    ->ArgNames({"keys", "gap_us"})
    ->Args({3, 1000})
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
