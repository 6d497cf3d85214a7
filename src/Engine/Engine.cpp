/*
 * Runs the frame loop and ties the current clock, random source, scheduler and scene to the
 * engine's lifetime. The constructor makes its engine the current one and remembers the one
 * before; the destructor tears down its content and puts that one back. Step alternates scene and
 * scheduler work, skipped while paused, with RunPhase calls that run the hooks modules have added.
 */
#include "Engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "Engine/Core/Log.h"

namespace Kivra {

namespace {
// The newest engine, with older ones linked through previous_. Engines must be destroyed in
// reverse order of construction, or the restored pointer won't match the engines still alive.
Engine* g_engine = nullptr;
uint64_t g_generations = 0;
}  // namespace

Engine::Engine() : previous_(g_engine), generation_(++g_generations) {
  g_engine = this;
  Clock::SetCurrent(&clock);
  Random::SetCurrent(&random);
  Scheduler::SetCurrent(&scheduler);
  Scene::SetCurrent(&scene);
}

Engine::~Engine() {
  scheduler.StopAll();
  scene.Clear(true);
  // Stops again for anything scheduled while the scene was being cleared.
  scheduler.StopAll();
  while (!singletons_.empty()) {
    // Taken off the list before it is released, so a destructor that looks up singletons finds a
    // consistent list without this one. The loop tests the list afresh, so a singleton adopted
    // during teardown is released too. Engine::Get still answers this engine until g_engine
    // changes below.
    auto last = std::move(singletons_.back());
    singletons_.pop_back();
    last.keep.reset();
  }
  hooks_.clear();
  g_engine = previous_;
  Clock::SetCurrent(previous_ ? &previous_->clock : nullptr);
  Random::SetCurrent(previous_ ? &previous_->random : nullptr);
  Scheduler::SetCurrent(previous_ ? &previous_->scheduler : nullptr);
  Scene::SetCurrent(previous_ ? &previous_->scene : nullptr);
}

Engine& Engine::Get() {
  if (!g_engine) throw std::logic_error("no engine is running");
  return *g_engine;
}

Engine* Engine::TryGet() { return g_engine; }

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook, int order, bool whilePaused) {
  const int id = nextHookId_++;
  Hook h{id, phase, order, whilePaused, std::make_shared<std::function<void()>>(std::move(hook))};
  // Keeps hooks_ sorted by phase, then order. upper_bound lands after equal entries, so with
  // orders 0 and 5 present, another 0 goes between them.
  auto at = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  hooks_.insert(at, std::move(h));
  return id;
}

void Engine::RemovePhaseHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::DropSingleton(std::type_index type) {
  for (auto it = singletons_.begin(); it != singletons_.end(); ++it)
    if (it->type == type) {
      // Holds the reference until the function returns, so if it is the last one, the destructor
      // runs after the list has been updated.
      auto keep = std::move(it->keep);
      singletons_.erase(it);
      return;
    }
}

void Engine::RunPhase(FramePhase phase) {
  // Hooks may add or remove hooks: run a snapshot of this phase, kept alive
  // by its own references. The buffers are reused from frame to frame.
  if (due_.size() <= phaseDepth_) due_.resize(phaseDepth_ + 1);
  // Takes the buffer out of due_, because a hook that runs another phase may resize due_. The
  // raised depth gives that inner phase its own buffer. A hook removed during the phase still runs
  // in this pass, and one added waits for the next.
  std::vector<std::shared_ptr<std::function<void()>>> due;
  due.swap(due_[phaseDepth_]);
  due.clear();
  for (auto& h : hooks_)
    if (h.phase == phase && (!paused_ || h.whilePaused)) due.push_back(h.fn);
  ++phaseDepth_;
  for (auto& fn : due) {
    // A throwing hook is logged and the rest still run; the depth count is also sure to come back
    // down.
    try {
      (*fn)();
    } catch (...) {
      Log::CurrentException("frame:");
    }
  }
  --phaseDepth_;
  due.clear();
  due_[phaseDepth_].swap(due);
}

bool Engine::DrawPendingFrame() {
  if (!drawPending_) return false;
  // Cleared before drawing, so a draw hook that calls this again gets false instead of recursing.
  drawPending_ = false;
  RunPhase(FramePhase::Draw);
  return true;
}

void Engine::Step(double realSeconds) {
  if (!paused_) clock.Advance(realSeconds);
  // The pause flag is read again before each group of game work, since a callback or hook may
  // change it in the middle of a frame.
  if (!paused_) {
    scene.RunPendingStarts();
    scene.RunUpdate(true);
  }
  RunPhase(FramePhase::PendingStarts);
  RunPhase(FramePhase::RunFirst);
  RunPhase(FramePhase::Input);
  if (!paused_) {
    // Time left over carries into later frames: with a step of 0.02 and 0.05 owed, two steps run
    // and about 0.01 remains. A step of zero must be kept out of the loop, which would never end.
    fixedDue_ += clock.deltaTime();
    if (clock.fixedDeltaTime > 0)
      for (; fixedDue_ >= clock.fixedDeltaTime; fixedDue_ -= clock.fixedDeltaTime) scene.RunFixedUpdate();
    scene.RunUpdate(false);
  }
  RunPhase(FramePhase::Update);
  if (!paused_) scheduler.Update();
  RunPhase(FramePhase::Routines);
  RunPhase(FramePhase::Animation);
  if (!paused_) scene.RunLateUpdate();
  RunPhase(FramePhase::LateUpdate);
  RunPhase(FramePhase::Layout);
  if (drawOnDemand_)
    drawPending_ = true;
  else
    RunPhase(FramePhase::Draw);
  if (!paused_) scheduler.EndOfFrame();
  RunPhase(FramePhase::EndOfFrame);
  // Runs during a pause too, and before the Destroy hooks, which therefore see the scene after
  // removal.
  scene.FlushDestroyed();
  RunPhase(FramePhase::Destroy);
  RunPhase(FramePhase::Commit);
}

void Engine::SetPaused(bool paused) {
  // Only a real change sends the callback.
  if (paused_ == paused) return;
  paused_ = paused;
  scene.SendApplicationPause(paused);
}

void Engine::SetFocused(bool focused) { scene.SendApplicationFocus(focused); }

void Engine::Quit() {
  if (quitting_) return;
  // Set before the callbacks, so one that calls Quit again returns at once.
  quitting_ = true;
  scene.SendApplicationQuit();
}

}  // namespace Kivra
