/*
 * Runs the app one frame at a time with a fixed time step, a fixed random seed and a wall clock
 * derived from the frame count, and measures each frame. The constructor registers phase hooks;
 * Step notes the start times and runs the frame, during which the hooks fill last_, and then hands
 * the result to the callbacks. Run, WaitFor and Tap all advance the app through Step.
 */
#include "Game.h"

#include <time.h>
#include <unistd.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "Allocations.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Engine.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

namespace fs = std::filesystem;
using namespace Kivra;

namespace bench {

namespace {
constexpr double kStep = 1.0 / 60.0;
// A Friday morning in spring: no event begins or ends near it.
constexpr int64_t kWallClockMs = 1741944600000;
// Outside every other hook of a phase.
constexpr int kFirst = -1000000;
constexpr int kLast = 1000000;
}  // namespace

// Only the difference of two readings taken on the same thread means anything.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string ScratchDataHome() {
  const fs::path path = fs::temp_directory_path() / ("tercet-bench-" + std::to_string(getpid()));
  // The process id keeps parallel runs apart, but ids are reused, so a folder left by an earlier
  // run is emptied first.
  fs::remove_all(path);
  fs::create_directories(path);
  return path.string();
}

Game::Game(std::string dataHome, bool window, bool start) : dataHome_(std::move(dataHome)) {
  // Set before the app is created, so that it sees them. The data folder replaces any value
  // already there; the drivers below keep one the user has set.
  setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  AppSettings settings;
  settings.headless = !window;
  // A frame's whole cost: drawn, as in a window, with only the GL calls left out.
  settings.headlessDrawsEveryFrame = true;
  settings.headlessWindow.step = kStep;
  settings.window.desktopFraction = 1;
  app_ = App::Create(settings, &error_);
  // error_ holds the reason, and with no app the destructor has nothing to undo.
  if (!app_) return;
  Engine& engine = app_->engine();
  engine.random.Seed(20250314);
  // Computed from the frame count and not summed up, so rounding doesn't build up: frames 1, 2 and
  // 3 are 17, 33 and 50 ms after the start.
  engine.clock.wallSource = [this] { return kWallClockMs + int64_t(std::llround(double(frames_) * kStep * 1000)); };
  engine.clock.offsetSource = [](int64_t) { return 0; };
  for (int p = 0; p < FrameTimes::kPhases; ++p)
    hooks_.push_back(engine.AddPhaseHook(
        FramePhase(p),
        [this, p] {
          if (timed_) last_.phaseStartMs[p] = ThreadCpuMs() - frameStartCpu_;
        },
        kFirst - 1, true));
  // One step after the phase hook above, which is registered at kFirst - 1.
  hooks_.push_back(engine.AddPhaseHook(
      FramePhase::Draw,
      [this] {
        if (timed_) drawStart_ = Clock::now();
      },
      kFirst, true));
  // Ends the count before the commit's own work; Step switches it off again after the frame in any
  // case.
  hooks_.push_back(engine.AddPhaseHook(FramePhase::Commit, [] { CountAllocations(false); }, kFirst, true));
  hooks_.push_back(engine.AddPhaseHook(
      FramePhase::Commit,
      [this] {
        if (!timed_) return;
        // Waits until the GL commands are done, or the time would cover little more than queueing
        // them.
        if (!app_->headless() && !app_->window().minimized()) glFinish();
        // Read before the replay below, so its cost stays out of these figures; it does fall into
        // last_.end and stepSeconds_.
        last_.frameMs = Ms(Clock::now() - frameStart_);
        last_.cpuMs = ThreadCpuMs() - frameStartCpu_;
        last_.processCpuMs = ProcessCpuMs() - frameStartProcessCpu_;
        last_.drawMs = Ms(Clock::now() - drawStart_);
        last_.drawCalls = app_->renderer().stats().drawCalls;
        // last_ is reused from frame to frame, so an earlier replay's times must be cleared.
        last_.replayMs = 0;
        last_.replayCpuMs = 0;
        if (replay_ && !app_->headless()) {
          const auto t0 = Clock::now();
          const double cpu0 = ProcessCpuMs();
          FrameStats ignored;
          app_->renderer().device().Replay(app_->renderer().list(), ignored);
          glFinish();
          last_.replayMs = Ms(Clock::now() - t0);
          last_.replayCpuMs = ProcessCpuMs() - cpu0;
        }
      },
      kLast, true));
  if (start) {
    Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
    app_->RunStart();
  }
}

Game::~Game() {
  if (!app_) return;
  // The hooks hold this object's address, so they are removed while the engine still exists.
  for (int id : hooks_) app_->engine().RemovePhaseHook(id);
  app_.reset();
}

const FrameTimes& Game::Step() {
  const auto t0 = Clock::now();
  // Frames run far faster than files are read; a load still takes a frame.
  if (app_->headless()) Assets::Get().WaitForWorkers(2.0);
  const int64_t before = Allocations();
  // The frame begins with the engine's step, which the app starts at once.
  if (timed_) {
    frameStart_ = Clock::now();
    last_.start = frameStart_;
    frameStartCpu_ = ThreadCpuMs();
    frameStartProcessCpu_ = ProcessCpuMs();
  }
  CountAllocations(true);
  app_->Frame();
  CountAllocations(false);
  last_.allocations = Allocations() - before;
  const auto t1 = Clock::now();
  if (timed_) last_.end = t1;
  // Raised after the frame, so the wall clock stands still during it and the first frame sees 0.
  ++frames_;
  stepSeconds_ += Ms(t1 - t0) / 1000;
  // With timing off this passes the old times again; only the allocation count is new.
  if (onFrame) onFrame(last_);
  if (onStep) onStep();
  return last_;
}

void Game::Run(double seconds) {
  // The small amount taken off keeps a rounding error from adding a frame to a whole number: 0.5 s
  // is 30 frames, while 0.51 s, or 30.6, is 31.
  for (int i = 0, n = int(std::ceil(seconds / kStep - 1e-9)); i < n; ++i) Step();
}

bool Game::WaitFor(const std::function<bool()>& done, double seconds) {
  for (int i = 0, n = int(std::ceil(seconds / kStep)); i <= n; ++i) {
    // Asked before each step, so a condition that already holds runs no frame.
    if (done()) return true;
    Step();
  }
  return false;
}

bool Game::Tap(const Node* node) {
  if (!node || !node->activeInHierarchy()) return false;
  auto rect = Automation::ScreenRect(node);
  if (!rect) return false;
  // The centre, else the first point of a grid over it that reaches the
  // node: a tile half covered by a neighbour is tapped where it shows.
  std::optional<Vec2> at;
  for (int i = 0; i < 25 && !at; ++i) {
    // The offset of 2 puts the centre first: i = 0 gives column and row 2, or 0.5 of each side,
    // and i = 1 gives column 3, or 0.7. The points lie at 10, 30, 50, 70 and 90 percent.
    const int col = (i % 5 + 2) % 5, row = (i / 5 + 2) % 5;
    const Vec2 p{rect->x + rect->width * (0.1f + 0.2f * float(col)),
                 rect->y + rect->height * (0.1f + 0.2f * float(row))};
    if (Automation::HitsNode(p, node)) at = p;
  }
  if (!at) return false;
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerDown, *at));
  // A frame between down and up lets the app handle the press before the release, which comes at
  // the same point even if the node has moved.
  Step();
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerUp, *at));
  Step();
  return true;
}

bool Game::Tap(std::string_view path) { return Tap(Automation::FindNode(path)); }

}  // namespace bench
