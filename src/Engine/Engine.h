#pragma once
// The Engine owns the frame loop and every piece of global state: the clock,
// the scheduler, the scene and all singletons, which it tears down in reverse
// order of creation. A test can stop an app and start another in one process.
//
// Order of a frame: pending starts; components that ask to run first; input;
// fixed steps (every fixedDeltaTime of scaled time); update; routines, tasks and load completions; tweens and
// animation; late update; layout; draw; end-of-frame waits; destruction; store commit. Modules attach to phases with
// AddPhaseHook, so no central list is edited.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "Engine/Async/Scheduler.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Random.h"
#include "Engine/Scene/Scene.h"

namespace Kivra {

enum class FramePhase {
  PendingStarts,
  RunFirst,
  Input,
  Update,
  Routines,
  Animation,
  LateUpdate,
  Layout,
  Draw,
  EndOfFrame,
  Destroy,
  Commit,
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; throws when there is none.
  static Engine& Get();
  static Engine* TryGet();
  // Differs for every engine made in this process, so that statics caching
  // something of an engine know when it has been replaced.
  uint64_t generation() const { return generation_; }

  Clock clock;
  Random random;
  Scheduler scheduler;
  Scene scene;

  // One frame that lasted `realSeconds` (clamped). While paused only the
  // host's overlay and drawing run: no game callback, wait or tween.
  void Step(double realSeconds);
  bool paused() const { return paused_; }
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  bool quitting() const { return quitting_; }
  // Sends the quit callbacks; the loop ends after this frame.
  void Quit();

  // Headless runs draw a frame only when a picture of it is asked for: while
  // this is on, Step leaves the draw phase out and DrawPendingFrame runs it
  // on the scene as it is then. Layout, hit testing and the scene are the
  // same either way.
  void SetDrawOnDemand(bool on) { drawOnDemand_ = on; }
  bool drawOnDemand() const { return drawOnDemand_; }
  // Runs the draw phase Step left out, once; false when there was none.
  bool DrawPendingFrame();

  // Called every frame at that phase, in order of `order`, then of adding.
  // `whilePaused` hooks also run during a pause (drawing, host overlays).
  int AddPhaseHook(FramePhase phase, std::function<void()> hook, int order = 0, bool whilePaused = false);
  void RemovePhaseHook(int id);

  // Singletons owned by the engine, destroyed in reverse order of creation.
  template <class T>
  T* FindSingleton() const {
    for (auto& s : singletons_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.ptr);
    return nullptr;
  }
  template <class T>
  T* AdoptSingleton(std::shared_ptr<T> instance) {
    T* p = instance.get();
    singletons_.push_back({std::type_index(typeid(T)), p, std::shared_ptr<void>(std::move(instance))});
    return p;
  }
  void DropSingleton(std::type_index type);

 private:
  struct Hook {
    int id;
    FramePhase phase;
    int order;
    bool whilePaused;
    // Shared, so that a phase runs a snapshot of its hooks without copying them.
    std::shared_ptr<std::function<void()>> fn;
  };
  struct Singleton {
    std::type_index type;
    void* ptr;
    std::shared_ptr<void> keep;
  };
  void RunPhase(FramePhase phase);

  std::vector<Hook> hooks_;
  // One snapshot buffer for each depth of phases run from within a phase.
  std::vector<std::vector<std::shared_ptr<std::function<void()>>>> due_;
  size_t phaseDepth_ = 0;
  bool drawOnDemand_ = false;
  bool drawPending_ = false;
  std::vector<Singleton> singletons_;
  int nextHookId_ = 1;
  bool paused_ = false;
  bool quitting_ = false;
  Engine* previous_ = nullptr;
  uint64_t generation_;
  double fixedDue_ = 0;  // scaled time owed to fixed steps
};

}  // namespace Kivra
