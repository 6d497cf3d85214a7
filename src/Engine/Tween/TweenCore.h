#pragma once
// What a tween handle points at. Game code uses Tween and Sequence (Tween.h);
// this is the engine's side, shared by the property, shake and sequence kinds.
#include <functional>
#include <memory>
#include <typeinfo>

#include "Engine/Async/Cancel.h"
#include "Engine/Async/Scheduler.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Object.h"
#include "Engine/Tween/Curve.h"
#include "Engine/Tween/Ease.h"

namespace Kivra {

// How a looping tween starts its next loop: from the start again, backwards,
// or from where the last loop ended (adding the change each time).
enum class LoopType { Restart, Yoyo, Incremental };
KIVRA_ENUM_NAMES(LoopType, Restart, Yoyo, Incremental)

namespace detail {

class SequenceCore;

// Logs a call that cannot apply (a From of the wrong type, a tween put in two
// sequences).
void ReportTweenMisuse(const char* what);

// A callback shared rather than copied, so calling one never allocates and a
// callback may replace itself while it runs.
using TweenCallback = std::shared_ptr<std::function<void()>>;

class TweenCore : public Object {
 public:
  TweenCore();

  // Settings.
  float duration = 0;  // one loop; the speed until startup for speed-based tweens
  float delay = 0;
  int loops = 1;  // -1: without end
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  Ease fallbackEase = Ease::OutQuad;  // for Unset: the runner's default, Linear in sequences
  EaseParams easeParams;
  std::shared_ptr<const Curve> curve;  // eases over [0, 1] instead of `ease` when set
  float timeScale = 1;
  bool unscaled = false;
  bool speedBased = false;
  bool relative = false;
  Ref<Object> target;  // what kill-by-target finds; its death ends the tween
  Ref<Object> link;    // only its death ends the tween
  CancelToken token;
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool started = false;
  bool playing = true;
  bool ended = false;      // completed or killed; a root then leaves the runner
  bool completed = false;  // reached its end (a nested tween: in this pass)
  bool nested = false;     // belongs to a sequence
  SequenceCore* parent = nullptr;
  float delayDone = 0;
  double elapsed = 0;  // since the start, loops included, delay excluded
  int completedLoops = 0;
  int64_t createdFrame = 0;
  std::shared_ptr<Signal> signal;

  bool Finite() const { return loops >= 0; }
  double FullDuration() const;
  float EasedRatio(float ratio) const;
  // Its target, link and token, and those of the sequences around it.
  bool LifeOk() const;
  virtual bool Targets(const Object* object) const { return target.Raw() == object; }

  // A root's frame: `frameDelta` of scaled or real time.
  void Tick(float frameDelta);
  // Moves to `e` seconds past the start. Answers false when it cannot go on
  // (a target died, or a callback ended it).
  bool Goto(double e, bool callbacks);
  void Complete();
  void Kill(bool complete);
  void Restart();
  // Ends it: completed or killed, with or without its callbacks.
  void End(bool completed, bool callbacks);
  std::shared_ptr<Signal> CompletionSignal();

  // From: the property jumps to the given value (or to `to`) now and tweens
  // back to where it was.
  virtual bool SetFrom(const void* value, const std::type_info& type, bool relative) { return false; }

 protected:
  // Reads the start values. False when it cannot start.
  virtual bool Startup() = 0;
  // Writes the value at `local` seconds into loop `loopIndex` (already
  // mirrored on a yoyo's way back). False when it cannot go on.
  virtual bool Apply(float local, int loopIndex, bool backward, bool callbacks) = 0;
  // Back to the start, for a restart; no callbacks.
  virtual void Rewind();
  virtual void OnEnded() {}
  // Runs a callback; answers whether the tween may go on.
  bool Call(const TweenCallback& callback);
  bool Stopped() const;

  friend class SequenceCore;
};

// The engine's list of running tweens, updated in the animation phase.
class TweenRunner {
 public:
  static TweenRunner& Get();
  TweenRunner();
  ~TweenRunner();
  void Add(TweenCore* tween);
  void Update();
  template <class F>
  void ForEachRoot(F&& f) {
    for (size_t i = 0; i < active_.size(); ++i)
      if (!active_[i]->ended && !active_[i]->nested) f(active_[i].Get());
  }
  size_t Count() const;
  Ease defaultEase = Ease::OutQuad;

 private:
  std::vector<Own<TweenCore>> active_;
  int hook_ = 0;
  bool updating_ = false;
};

}  // namespace detail
}  // namespace Kivra
