// bench: the whole game's figures as one JSON object on stdout. The real app
// plays the shipped levels by pointer events, headless for the main
// thread's own time and in a GL window for what the driver adds. Progress
// lines go to stderr. --quick plays a few taps and levels to prove it runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>

#include "Allocations.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"
#include "Game.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "Host/Paths.h"
#include "Memory.h"
#include "Play.h"

using namespace bench;

namespace {

struct Options {
  bool quick = false;
  bool window = true;
  bool growth = true;      // memory growth over 200 levels, most of the run's time
  std::string picture;     // the largest level's board as drawn, a PNG
  bool traceIdle = false;  // where the idle frames' allocations are made, on stderr
};

std::map<std::string, std::optional<double>> g_figures;

void Note(const std::string& line) { std::fprintf(stderr, "bench: %s\n", line.c_str()); }

// The largest plain level by tiles, read from the level list: three tiles a
// triple, triples per colour in the third field.
int LargestLevel() {
  std::ifstream in(TERCET_SOURCE_DIR "/content/levels/level.txt");
  std::string line;
  int best = 1, bestTiles = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int level = 0;
    std::string layout, triples;
    fields >> level >> layout >> triples;
    int tiles = 0;
    std::istringstream counts(triples);
    for (std::string n; std::getline(counts, n, ',');)
      if (!n.empty() && std::isdigit(static_cast<unsigned char>(n[0]))) tiles += 3 * std::stoi(n);
    if (tiles > bestTiles) {
      bestTiles = tiles;
      best = level;
    }
  }
  return best;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t at = p <= 0 ? 0 : std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - 1);
  return v[at];
}

// The screens up now, for saying where a slow frame fell.
std::string ShowingPanels() {
  std::string names;
  if (Kivra::Node* panels = Kivra::Automation::FindNode("UIRoot/PanelRoot"))
    for (const auto& panel : panels->children())
      if (panel->activeInHierarchy()) names += (names.empty() ? "" : "+") + panel->name();
  return names.empty() ? "no screen" : names;
}

// Why each draw call of a list did not join the one before it, counted by
// reason: what stands between the frame and fewer calls.
std::string BatchBreaks(const Kivra::DrawList& list) {
  std::map<std::string, int> reasons;
  for (const auto& pass : list.passes()) {
    const Kivra::DrawList::Command* last = nullptr;
    for (const auto& c : pass.commands) {
      if (c.indexCount == 0) continue;
      std::string why;
      if (!last)
        why = "a pass begins";
      else if (c.kind != Kivra::DrawList::CommandKind::Draw || last->kind != Kivra::DrawList::CommandKind::Draw)
        why = "a mask";
      else if (c.clipped != last->clipped || (c.clipped && c.clip != last->clip))
        why = "a clip";
      else if (c.softMask != last->softMask)
        why = "a soft mask";
      else if (c.stencil != last->stencil)
        why = "a mask level";
      else if (c.blend != last->blend)
        why = "a blend";
      else if (!(c.material == last->material))
        why = "a material";
      else if (c.texture != last->texture)
        why = "the texture " + (c.texture ? c.texture->name() : std::string("white"));
      else
        why = "the order";
      ++reasons[why];
      last = &c;
    }
  }
  std::vector<std::pair<int, std::string>> sorted;
  sorted.reserve(reasons.size());
  for (const auto& [why, count] : reasons) sorted.emplace_back(-count, why);
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  for (const auto& [count, why] : sorted) out += fmt::format("{}{} after {}", out.empty() ? "" : ", ", -count, why);
  return out;
}

double ProcessCpuSeconds() { return ProcessCpuMs() / 1000; }

// With BENCH_PERF_CTL naming the control fifo of a `perf record -D -1
// --control fifo:...`, only the largest level's frames under taps are
// recorded; with BENCH_PERF_SPAN=road, the undrawn road of the headless
// speed instead, and with BENCH_PERF_SPAN=window the window's frames under taps.
void PerfControl(const char* command, std::string_view span = "taps") {
  const char* fifo = std::getenv("BENCH_PERF_CTL");
  if (!fifo) return;
  const char* chosen = std::getenv("BENCH_PERF_SPAN");
  if (span != (chosen ? chosen : "taps")) return;
  if (std::FILE* f = std::fopen(fifo, "w")) {
    std::fprintf(f, "%s\n", command);
    std::fclose(f);
  }
}

// Where the time of the slowest frames under taps went, phase by phase,
// against that of the middle ones.
const char* const kPhaseNames[FrameTimes::kPhases] = {"starts+update0", "run-first", "input",   "update",
                                                      "routines",       "animation", "late",    "layout",
                                                      "draw",           "end",       "destroy", "commit"};

// One frame's phases, the larger ones: "update 1.2, draw 3.4".
std::string PhaseText(const FrameTimes& f) {
  std::string text = fmt::format("pending {:.1f}", f.phaseStartMs[0]);
  for (int p = 0; p < FrameTimes::kPhases; ++p) {
    const double ms = (p + 1 < FrameTimes::kPhases ? f.phaseStartMs[p + 1] : f.cpuMs) - f.phaseStartMs[p];
    if (ms >= 0.1) text += fmt::format(", {} {:.1f}", kPhaseNames[p], ms);
  }
  return text;
}

void NotePhases(const std::vector<FrameTimes>& frames) {
  const auto& kNames = kPhaseNames;
  if (frames.empty()) return;
  std::vector<double> cpu;
  for (const auto& f : frames) cpu.push_back(f.cpuMs);
  const double p40 = Percentile(cpu, 0.4), p60 = Percentile(cpu, 0.6), p98 = Percentile(cpu, 0.98);
  auto line = [&](const char* what, double lo, double hi) {
    double share[FrameTimes::kPhases + 1] = {};
    int n = 0;
    for (const auto& f : frames) {
      if (f.cpuMs < lo || f.cpuMs > hi) continue;
      ++n;
      share[0] += f.phaseStartMs[0];
      for (int p = 0; p < FrameTimes::kPhases; ++p)
        share[p + 1] += (p + 1 < FrameTimes::kPhases ? f.phaseStartMs[p + 1] : f.cpuMs) - f.phaseStartMs[p];
    }
    std::string text = fmt::format("{} ({} frames), ms a frame:", what, n);
    text += fmt::format(" {} {:.3f}", "pending", share[0] / std::max(n, 1));
    for (int p = 0; p < FrameTimes::kPhases; ++p)
      if (share[p + 1] / std::max(n, 1) >= 0.005)
        text += fmt::format(", {} {:.3f}", kNames[p], share[p + 1] / std::max(n, 1));
    Note(text);
  };
  line("all frames", 0, 1e30);
  line("middle frames", p40, p60);
  line("slowest 2%", p98, 1e30);
}

double Sum(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s;
}

// Start-up against an empty window, peak memory, and a frame against its
// draw list replayed: in a GL window.
bool WindowFigures(const Options& options, const std::string& dataHome, int level) {
  double emptyMs = 0, emptyMb = 0;
  {
    const auto t0 = Clock::now();
    Game empty(dataHome, true, false);
    if (!empty.ok()) {
      Note("no GL window: " + empty.error());
      return false;
    }
    empty.Step();
    emptyMs = Ms(Clock::now() - t0);
    emptyMb = ResidentMb();
    if (std::getenv("BENCH_MEM")) Note("  empty window: " + ResidentParts());
  }
  Note(fmt::format("empty window: first frame {:.1f} ms, {:.1f} MB", emptyMs, emptyMb));
  {
    // The first start makes the player; the level is set for the second.
    auto first = std::make_unique<Game>(dataHome, true);
    if (!first->ok()) {
      Note("first start: no GL window: " + first->error());
      return false;
    }
    if (!WaitForStartup(*first) || !SetLevel(first, dataHome, level, true)) {
      Note("first start: " + PlayError());
      return false;
    }
  }
  if (std::getenv("BENCH_MEM"))
    Note(fmt::format("  after the first start: {:.1f} MB ({})", ResidentMb(), ResidentParts()));
  ResetPeak();
  const auto t0 = Clock::now();
  Game game(dataHome, true);
  const double createMs = Ms(Clock::now() - t0);
  if (!game.ok()) {
    Note("second start: no GL window: " + game.error());
    return false;
  }
  // BENCH_MEM=1: each frame of the second start that raised the peak or moved
  // resident memory by a megabyte, with the screens then up.
  if (std::getenv("BENCH_MEM")) {
    game.onStep = [&game, last = 0.0, lastPeak = 0.0]() mutable {
      const double now = ResidentMb(), peak = PeakMb();
      if (peak - lastPeak < 0.5 && std::abs(now - last) < 1) return;
      Note(fmt::format("  frame {}: {:.1f} MB resident ({}), peak {:.1f}, under {}", game.frames(), now,
                       ResidentParts(), peak, ShowingPanels()));
      last = now;
      lastPeak = peak;
    };
  }
  double startFramesMs = 0;
  game.onFrame = [&](const FrameTimes& t) {
    startFramesMs += t.frameMs;
    if (std::getenv("BENCH_V")) Note(fmt::format("  start frame {:.1f} ms, drawing {:.1f} ms", t.frameMs, t.drawMs));
  };
  if (!WaitForStartup(game)) {
    Note("second start: no start-up screen");
    return false;
  }
  const double startMs = Ms(Clock::now() - t0);
  g_figures["first_frame_vs_empty"] = startMs / emptyMs;
  game.onFrame = nullptr;
  Note(
      fmt::format("second start: start-up screen after {:.1f} ms: the app made in {:.1f} ms, then {} frames "
                  "taking {:.1f} ms of work",
                  startMs, createMs, game.frames(), startFramesMs));
  if (!EnterLevel(game)) {
    Note(PlayError());
    return false;
  }
  std::vector<double> frames, replays, frameCpu, replayCpu;
  game.onFrame = [&](const FrameTimes& t) {
    frames.push_back(t.frameMs);
    replays.push_back(t.replayMs);
    frameCpu.push_back(t.processCpuMs);
    replayCpu.push_back(t.replayCpuMs);
  };
  game.SetReplay(true);
  PerfControl("enable", "window");
  PlayBoard(game, 1, options.quick ? 6 : 60);
  PerfControl("disable", "window");
  game.onFrame = nullptr;
  game.SetReplay(false);
  g_figures["frame_vs_replay"] = Sum(frames) / Sum(replays);
  const Kivra::ScreenLayout& screen = game.app().window().screen();
  const auto n = double(frames.size());
  Note(
      fmt::format("window of {}x{}: {} frames, {:.2f} ms a frame (p99 {:.2f}), {:.2f} ms its draw list alone; the "
                  "CPU time of all threads {:.2f} ms a frame, {:.2f} ms the draw list",
                  screen.drawableWidth, screen.drawableHeight, frames.size(), Sum(frames) / n, Percentile(frames, 0.99),
                  Sum(replays) / n, Sum(frameCpu) / n, Sum(replayCpu) / n));
  g_figures["memory_over_empty_mb"] = PeakMb() - emptyMb;

  // Minimised: the system's event, then real frames at the loop's own pace.
  SDL_Event minimise{};
  minimise.type = SDL_WINDOWEVENT;
  minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&minimise);
  game.Step();
  const double seconds = options.quick ? 1 : 5;
  const double cpu0 = ProcessCpuSeconds();
  const auto wall0 = Clock::now();
  const int64_t frames0 = game.frames();
  double work = 0;
  game.onFrame = [&](const FrameTimes& t) { work += t.frameMs; };
  while (Ms(Clock::now() - wall0) < seconds * 1000) game.Step();
  game.onFrame = nullptr;
  Note(fmt::format("minimised: {:.1f}% of a core over {:.0f} s, {} frames, {:.1f} ms of frame work",
                   100 * (ProcessCpuSeconds() - cpu0) / seconds, seconds, game.frames() - frames0, work));
  return true;
}

// The main thread's own time, draw calls, idle allocations and the headless
// speed, on the largest level; then memory growth over many levels.
bool HeadlessFigures(const Options& options, const std::string& dataHome, int level) {
  auto game = std::make_unique<Game>(dataHome, false);
  if (!WaitForStartup(*game) || !SetLevel(game, dataHome, level, false)) {
    Note("headless start: " + PlayError());
    return false;
  }
  // The road is timed from home, with the start-up behind it.
  if (!WaitForHome(*game)) {
    Note("headless start: " + PlayError());
    return false;
  }
  // Main-thread time is the thread's own CPU time: on a shared machine the
  // clock on the wall also counts the time it waited for a core.
  std::vector<double> all, play, playWall, calls;
  std::vector<FrameTimes> playTimes;
  std::string worstAt, mostCallsWhy;
  double worst = 0, worstWall = 0;
  int mostCalls = -1;
  bool playing = false;
  // BENCH_V=1 prints the frames over 8 ms; a larger number sets the bound.
  const char* verbose = std::getenv("BENCH_V");
  const double printOver = verbose ? (std::atof(verbose) > 1 ? std::atof(verbose) : 8) : 1e30;
  game->onFrame = [&](const FrameTimes& t) {
    if (t.cpuMs > worst) {
      worst = t.cpuMs;
      worstAt = ShowingPanels();
    }
    worstWall = std::max(worstWall, t.frameMs);
    if (t.cpuMs > printOver)
      Note(fmt::format("  frame {}: {:.1f} ms under {} ({}; span {} {})", game->frames(), t.cpuMs, ShowingPanels(),
                       PhaseText(t), t.start.time_since_epoch().count(), t.end.time_since_epoch().count()));
    all.push_back(t.cpuMs);
    if (!playing) return;
    play.push_back(t.cpuMs);
    playTimes.push_back(t);
    playWall.push_back(t.frameMs);
    calls.push_back(t.drawCalls);
    if (t.drawCalls > mostCalls) {
      mostCalls = t.drawCalls;
      mostCallsWhy = BatchBreaks(game->app().renderer().list());
    }
  };
  const double wall0 = game->stepSeconds(), game0 = game->gameSeconds();
  // Home, through the level, to the next one's board.
  if (!EnterLevel(*game)) {
    Note(PlayError());
    return false;
  }
  playing = true;
  PerfControl("enable");
  if (!options.picture.empty()) {
    std::string error;
    auto image = game->app().renderer().ReadPixels(nullptr, &error);
    if (!image || !image->SavePng(options.picture, &error)) Note("no picture: " + error);
  }
  const bool cleared = PlayBoard(*game, 1, options.quick ? 9 : -1);
  PerfControl("disable");
  playing = false;
  if (!cleared) Note("largest level: " + PlayError());
  if (!options.quick && !NextLevel(*game, level)) Note(PlayError());
  g_figures["frame_cpu_p99_ms"] = Percentile(play, 0.99);
  g_figures["frame_cpu_max_ms"] = Percentile(all, 1);
  g_figures["draw_calls"] = Percentile(calls, 1);
  const double drawnSpeedup = (game->gameSeconds() - game0) / (game->stepSeconds() - wall0);
  Note(
      fmt::format("largest level {}: {} frames under taps, median {:.3f} ms, p99 {:.3f} ms (on the wall {:.3f} and "
                  "{:.3f}), draw calls {} to {} (median {}); {} frames in all, the worst {:.1f} ms under {} (on the "
                  "wall {:.1f})",
                  level, play.size(), Percentile(play, 0.5), Percentile(play, 0.99), Percentile(playWall, 0.5),
                  Percentile(playWall, 0.99), Percentile(calls, 0), Percentile(calls, 1), Percentile(calls, 0.5),
                  all.size(), Percentile(all, 1), worstAt, worstWall));
  Note(fmt::format("the frame of the most draw calls: {}", mostCallsWhy));

  if (std::getenv("BENCH_PHASES")) NotePhases(playTimes);
  if (const char* path = std::getenv("BENCH_FRAMES")) {
    // Each frame under taps: its span in nanoseconds and its CPU time, to
    // pick a profile's samples of the slowest frames.
    std::ofstream out(path);
    for (const auto& t : playTimes)
      out << t.start.time_since_epoch().count() << ' ' << t.end.time_since_epoch().count() << ' ' << t.cpuMs << '\n';
  }

  // Headless play as tests run it, frames drawn only for a picture: the same
  // road again, from home through the level to the next one's board.
  if (!SetLevel(game, dataHome, level, false)) {
    Note("headless restart: " + PlayError());
    return false;
  }
  game->app().engine().SetDrawOnDemand(true);
  game->SetTimed(false);
  if (!WaitForHome(*game)) {
    Note("headless restart: " + PlayError());
    return false;
  }
  const double wall1 = game->stepSeconds(), game1 = game->gameSeconds(), cpu1 = ThreadCpuMs();
  PerfControl("enable", "road");
  if (!EnterLevel(*game) || !PlayBoard(*game, 1, options.quick ? 9 : -1) ||
      (!options.quick && !NextLevel(*game, level)))
    Note("largest level, undrawn: " + PlayError());
  PerfControl("disable", "road");
  const double speedup = (game->gameSeconds() - game1) / (game->stepSeconds() - wall1);
  g_figures["headless_speedup"] = speedup;
  // The main thread's CPU time over the road, taps and checks between steps
  // included: steadier than the wall on a loaded machine.
  Note(fmt::format(
      "headless speed over that road: {:.1f}x real time drawn every frame, {:.1f}x drawn for pictures "
      "only ({:.0f} ms of stepping for {:.1f} game seconds; the main thread's CPU {:.0f} ms)",
      drawnSpeedup, speedup, 1000 * (game->stepSeconds() - wall1), game->gameSeconds() - game1, ThreadCpuMs() - cpu1));
  game->app().engine().SetDrawOnDemand(false);
  game->SetTimed(true);

  // A running level left alone: taps first, so the board is mid-game.
  if (options.quick || EnterLevel(*game)) {
    PlayBoard(*game, 1, 6);
    game->Run(3);
    // A running level stores its progress record (the time played) every
    // frame the time runs; that save is set aside in each frame that makes
    // one, at what one costs here.
    auto& progress = MainGame::LevelCacheMgr::S();
    std::vector<double> saves;
    for (int i = 0; i < 9; ++i) {
      // Each just after a frame's commit, as the frame's own save finds the store.
      game->Step();
      CountAllocations(true);
      const int64_t before = Allocations();
      progress.SaveLevelCache(progress.GetGameMode());
      const int64_t made = Allocations() - before;
      CountAllocations(false);
      saves.push_back(double(made));
    }
    const auto perSave = int64_t(Percentile(saves, 0.5));
    std::vector<double> besides;
    int64_t total = 0;
    const int idleFrames = options.quick ? 60 : 600;
    auto played = [&progress] { return progress.GetLevelCache() ? progress.GetLevelCache()->time : 0.0f; };
    float lastPlayed = played();
    int frame = 0;
    SetTraceFrame(frame);
    TraceAllocations(options.traceIdle);
    game->onFrame = [&](const FrameTimes& t) {
      SetTraceFrame(++frame);
      const bool saved = played() != lastPlayed;
      lastPlayed = played();
      besides.push_back(double(t.allocations - (saved ? perSave : 0)));
      total += t.allocations;
    };
    game->Run(idleFrames / 60.0);
    game->onFrame = nullptr;
    TraceAllocations(false);
    PrintAllocationTrace(stderr, idleFrames);
    g_figures["idle_allocations"] = Percentile(besides, 1);
    Note(
        fmt::format("idle: {} operator new calls in {} frames, {} in each save of the progress record; besides them "
                    "{} in the median frame, {} at most",
                    total, idleFrames, perSave, Percentile(besides, 0.5), Percentile(besides, 1)));
  }

  if (!options.growth) return true;
  // Memory from level 20 on.
  const int from = 20, to = options.quick ? 22 : 220;
  game->onFrame = nullptr;
  if (!SetLevel(game, dataHome, from, false) || !EnterLevel(*game)) {
    Note("level 20: " + PlayError());
    return false;
  }
  const double at20 = ResidentMb();
  while (CurrentLevel() < to) {
    if (!PlayLevel(*game, 1)) {
      Note(PlayError());
      return false;
    }
    if (CurrentLevel() % 20 == 0) Note(fmt::format("level {}: {:.1f} MB", CurrentLevel(), ResidentMb()));
  }
  g_figures["memory_growth_mb"] = ResidentMb() - at20;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      options.quick = true;
    } else if (std::strcmp(argv[i], "--no-window") == 0) {
      options.window = false;
    } else if (std::strcmp(argv[i], "--no-growth") == 0) {
      options.growth = false;
    } else if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc) {
      options.picture = argv[++i];
    } else if (std::strcmp(argv[i], "--trace-idle") == 0) {
      options.traceIdle = true;
    } else {
      std::fprintf(stderr, "usage: bench [--quick] [--no-window] [--no-growth] [--picture FILE.png] [--trace-idle]\n");
      return 2;
    }
  }
  for (const char* name : {"frame_cpu_p99_ms", "frame_cpu_max_ms", "frame_vs_replay", "draw_calls", "idle_allocations",
                           "first_frame_vs_empty", "memory_over_empty_mb", "memory_growth_mb", "headless_speedup"})
    g_figures[name] = std::nullopt;
  Kivra::Log::SetEcho(false);
  Host::SetAppFolder(TERCET_APP_DIR);
  const int level = LargestLevel();
  const std::string scratch = ScratchDataHome();
  bool ok = true;
  if (options.window) ok = WindowFigures(options, scratch + "/window", level) && ok;
  ok = HeadlessFigures(options, scratch + "/headless", level) && ok;
  std::filesystem::remove_all(scratch);

  std::string json = "{";
  for (const auto& [name, value] : g_figures) {
    if (json.size() > 1) json += ", ";
    json += fmt::format("\"{}\": {}", name, value ? fmt::format("{:.3f}", *value) : "null");
  }
  std::printf("%s}\n", json.c_str());
  return ok ? 0 : 1;
}
