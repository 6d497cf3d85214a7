#pragma once
// The real app on a data folder of its own, stepped frame by frame: headless
// (everything but the GL calls) or in a GL window. Each frame's time is taken
// from the start of the engine's step to the end of its last phase, so a
// window's pacing wait is left out; in a window the end waits for the GL work to finish, and
// the frame's draw list can then be replayed alone for comparison.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/App/App.h"

namespace Kivra {
class Node;
}

namespace bench {

using Clock = std::chrono::steady_clock;
inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
// This thread's CPU time: what it spent running, not waiting for a core.
double ThreadCpuMs();
// The whole process's CPU time, a software rasteriser's threads included.
double ProcessCpuMs();

struct FrameTimes {
  double frameMs = 0;            // the whole frame, as above
  double cpuMs = 0;              // the main thread's own CPU time over the same span
  double drawMs = 0;             // of which drawing, from the draw phase on
  double replayMs = 0;           // the draw list alone, when asked for
  Clock::time_point start, end;  // of the step, on the clock profilers use (-k CLOCK_MONOTONIC)
  // The CPU time of every thread over the frame and over the replay: what a
  // software rasteriser costs, less noisy than the wall on a shared machine.
  double processCpuMs = 0, replayCpuMs = 0;
  int drawCalls = 0;
  int64_t allocations = 0;  // operator new calls, up to the store's commit
  // The thread's CPU time from the start of the step to each phase's first
  // hook, by Kivra::FramePhase; a phase's share is the step to the next.
  static constexpr int kPhases = 12;
  double phaseStartMs[kPhases] = {};
};

class Game {
 public:
  // A headless app, or one in a GL window (SDL_VIDEODRIVER=offscreen when
  // there is no display). `start`: run the game's registered start.
  Game(std::string dataHome, bool window, bool start = true);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Kivra::App& app() { return *app_; }
  // Null when the app could not be made, with the reason.
  bool ok() const { return app_ != nullptr; }
  const std::string& error() const { return error_; }

  // One frame; its times.
  const FrameTimes& Step();
  void Run(double seconds);
  bool WaitFor(const std::function<bool()>& done, double seconds);
  // Down then up on the node's centre, a frame each, when hit testing
  // reaches it there.
  bool Tap(const Kivra::Node* node);
  bool Tap(std::string_view path);
  // Sees every frame's times, taps' frames too.
  std::function<void(const FrameTimes&)> onFrame;
  // Sees every frame too, whatever onFrame is set to.
  std::function<void()> onStep;
  // The next frames also replay their draw list alone (window only).
  void SetReplay(bool on) { replay_ = on; }
  // Off: the next frames read no clocks of their own (their times stay those
  // of the last timed frame), as tests step; for the headless speed.
  void SetTimed(bool on) { timed_ = on; }
  int64_t frames() const { return frames_; }
  // Real seconds spent in Step, waits for loads included.
  double stepSeconds() const { return stepSeconds_; }
  // Game seconds run, at 1/60 s a frame.
  double gameSeconds() const { return double(frames_) / 60; }

 private:
  std::string dataHome_;
  std::string error_;
  std::unique_ptr<Kivra::App> app_;
  FrameTimes last_;
  Clock::time_point frameStart_, drawStart_;
  double frameStartCpu_ = 0, frameStartProcessCpu_ = 0;
  bool replay_ = false;
  bool timed_ = true;
  int64_t frames_ = 0;
  double stepSeconds_ = 0;
  std::vector<int> hooks_;
};

// The game's data folder under a fresh scratch folder, removed at exit.
std::string ScratchDataHome();

}  // namespace bench
