#pragma once
// The desktop services' timing. Answers come on a later frame, as a phone's
// services call back: never inside the call that asked, so callers can finish
// their own setup first.
#include <cstdint>
#include <functional>
#include <vector>

namespace Kivra {
class Engine;
}

namespace Host::Desktop {

class LaterFrames {
 public:
  LaterFrames();  // answers in the routines phase of the engine running now
  ~LaterFrames();
  LaterFrames(const LaterFrames&) = delete;
  LaterFrames& operator=(const LaterFrames&) = delete;

  // Runs `answer` `frames` frames from now (at least one). Without an engine
  // nothing calls back, as a service that never answers.
  void After(int frames, std::function<void()> answer);
  size_t pendingCount() const { return due_.size(); }

 private:
  void Run();
  struct Due {
    int64_t frame;
    uint64_t order;
    std::function<void()> answer;
  };
  std::vector<Due> due_;
  uint64_t order_ = 0;
  Kivra::Engine* engine_ = nullptr;
  uint64_t generation_ = 0;
  int hook_ = 0;
};

// The engine's real clock in seconds, neither scaled nor paused, for what a
// phone's service would time by the wall; 0 without an engine.
double RealNow();

}  // namespace Host::Desktop
