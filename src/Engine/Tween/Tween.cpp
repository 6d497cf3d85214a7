/*
 * Runs tweens from creation to end. Tween::Start hands a core to the TweenRunner, which ticks the
 * root tweens once per update; Tick spends the delay and calls Goto, which places the tween at a
 * time, and Apply writes the value. A false from Goto, Apply or Call means stop at once, and Tick
 * then ends the tween without callbacks. End is the single way out for a root tween, while tweens
 * in a sequence are moved and ended by it. PropertyTween does the blending behind Tween::To.
 */
#include "Engine/Tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Tween/SequenceCore.h"

namespace Kivra {
namespace detail {

void ReportTweenMisuse(const char* what) { Log::Errorf("tween: {}", what); }

// ---- the core ---------------------------------------------------------------

TweenCore::TweenCore() : createdFrame(Clock::Current().frameCount()) {}

// Leaves out the delay. Loop counts below 1 count as one pass: 0.5 s with 3 loops is 1.5 s.
double TweenCore::FullDuration() const {
  if (!Finite()) return std::numeric_limits<double>::infinity();
  return double(duration) * double(std::max(loops, 1));
}

float TweenCore::EasedRatio(float ratio) const {
  // A curve wins over the ease, and its values are not pinned to 0 and 1 at the ends.
  if (curve) return curve->Evaluate(ratio);
  return Evaluate(ease == Ease::Unset ? fallbackEase : ease, ratio, easeParams);
}

// A target or link that was not set does not count as dead. A tween in a sequence also dies with
// its parents.
bool TweenCore::LifeOk() const {
  if (target.Block() && !target.IsAlive()) return false;
  if (link.Block() && !link.IsAlive()) return false;
  if (token.IsCancelled()) return false;
  return !parent || parent->LifeOk();
}

// A sequence sets its own flag before it marks its parts, so a part has to ask its parent too.
bool TweenCore::Stopped() const { return ended || (parent && parent->Stopped()); }

// Answers whether the tween may go on, even when there is no callback. A callback may kill the
// tween or destroy its target, so callers must stop on false.
bool TweenCore::Call(const TweenCallback& callback) {
  if (callback) {
    TweenCallback keep = callback;  // NOLINT(performance-unnecessary-copy-initialization): it may replace itself
    try {
      (*keep)();
    } catch (const DeadRefError&) {
      // When the tween's own target is gone a dead reference is expected, and the tween is ending
      // anyway, so nothing is logged.
      if (LifeOk()) Log::CurrentException("tween callback:");
    } catch (...) {
      Log::CurrentException("tween callback:");
    }
  }
  return !Stopped() && LifeOk();
}

void TweenCore::Tick(float frameDelta) {
  if (ended) return;
  if (!LifeOk()) {
    End(false, false);
    return;
  }
  if (!playing) return;
  // Its first frame starts it at its beginning, whenever in the frame it was made.
  float dt = Clock::Current().frameCount() == createdFrame ? 0 : frameDelta * timeScale;
  if (delayDone < delay) {
    delayDone += dt;
    if (delayDone < delay) return;
    // Time left over from the delay is played in the same frame: delay 1 with 0.9 done and a step
    // of 0.3 plays 0.2.
    dt = delayDone - delay;
    delayDone = delay;
  }
  if (!Goto(elapsed + double(dt), true)) {
    End(false, false);
    return;
  }
  if (completed) End(true, true);
}

// Places the tween at time e, counted over all loops and without the delay. The order is start,
// apply, onUpdate, then the step and completion callbacks, so callbacks see the value already
// written.
bool TweenCore::Goto(double e, bool callbacks) {
  if (!LifeOk()) return false;
  if (!started) {
    // Set before Startup and onStart, so a callback that completes the tween does not start it a
    // second time.
    started = true;
    if (!Startup()) return false;
    if (callbacks && !Call(onStart)) return false;
  }
  const bool finite = Finite();
  const int loopCount = std::max(loops, 1);
  const double full = FullDuration();
  // An endless tween has an infinite full length, so only the lower bound acts on it.
  e = std::clamp(e, 0.0, full);
  int loopIndex = 0;
  float local = 0;
  if (duration <= 0) {
    loopIndex = finite ? loopCount - 1 : 0;
  } else {
    const double index = std::floor(e / double(duration));
    // The exact end belongs to the last pass, not to the start of another. With 2 s and 3 loops, e
    // = 5 is loop 2 at 1 s, and e = 6 is loop 2 at 2 s.
    if (finite && index >= loopCount) {
      loopIndex = loopCount - 1;
      local = duration;
    } else {
      loopIndex = int(index);
      local = float(e - index * double(duration));
    }
  }
  const bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  // Must be read before elapsed is overwritten. SequenceCore sets elapsed to -1 on a rewind, so
  // playing from 0 counts as forward.
  const bool forward = e >= elapsed;
  elapsed = e;
  if (!Apply(backward ? duration - local : local, loopIndex, backward, callbacks)) return false;
  if (callbacks && !Call(onUpdate)) return false;

  int done;
  if (finite && e >= full)
    done = loopCount;
  else
    done = duration <= 0 ? 0 : int(std::floor(e / double(duration)));
  // Going back lowers the loop count and clears completion without any callbacks, so a later
  // forward pass can report them again.
  if (!forward) {
    completedLoops = done;
    completed = completed && finite && e >= full;
    return true;
  }
  // A long step can cross several passes: 0.35 s into a 0.1 s loop calls onStepComplete three
  // times.
  while (completedLoops < done) {
    ++completedLoops;
    if (callbacks && !Call(onStepComplete)) return false;
  }
  if (finite && e >= full && !completed) {
    completed = true;
    // A root tween gets onComplete from End; a nested one does not pass through there on
    // completing, so it is called here.
    if (nested && callbacks && !Call(onComplete)) return false;
  }
  return true;
}

void TweenCore::End(bool complete, bool callbacks) {
  if (ended) return;
  // Set before the callbacks, so a Kill or Complete made from inside them returns at once.
  ended = true;
  completed = complete;
  playing = false;
  if (callbacks && LifeOk()) {
    // Both run even if the first ends things: the tween is over either way.
    if (complete && onComplete) Call(onComplete);
    // Runs after a completion too, not just after a kill.
    if (onKill && LifeOk()) Call(onKill);
  }
  // Waiters wake on every ending, after the callbacks, when the completed flag already tells how
  // it ended.
  if (signal) signal->Fire();
  OnEnded();
}

void TweenCore::Complete() {
  if (ended) return;
  if (nested) {
    ReportTweenMisuse("a tween in a sequence completes with its sequence");
    return;
  }
  if (!LifeOk()) {
    End(false, false);
    return;
  }
  delayDone = delay;
  if (!started && !Goto(0, true)) {
    End(false, false);
    return;
  }
  if (ended) return;
  // An endless tween finishes the pass it is in: after 2 loops of 1.5 s it goes to 4.5.
  const double to = Finite() ? FullDuration() : double(completedLoops + 1) * double(duration);
  if (!Goto(to, true)) {
    End(false, false);
    return;
  }
  End(true, true);
}

void TweenCore::Kill(bool complete) {
  if (ended) return;
  if (nested) {
    ReportTweenMisuse("a tween in a sequence is killed with its sequence");
    return;
  }
  if (complete)
    Complete();
  else
    End(false, true);
}

// Writes the starting value but leaves the counters alone; callers reset those.
void TweenCore::Rewind() {
  if (started) Apply(0, 0, false, false);
}

// The delay is waited out again, but started stays set, so the start value is not read anew and
// onStart does not repeat.
void TweenCore::Restart() {
  if (ended || nested) return;
  if (started && LifeOk()) Rewind();
  delayDone = 0;
  elapsed = 0;
  completedLoops = 0;
  completed = false;
  playing = true;
}

std::shared_ptr<Signal> TweenCore::CompletionSignal() {
  if (!signal) signal = std::make_shared<Signal>();
  return signal;
}

// ---- the runner -------------------------------------------------------------

TweenRunner& TweenRunner::Get() {
  Engine& engine = Engine::Get();
  if (auto* r = engine.FindSingleton<TweenRunner>()) return *r;
  return *engine.AdoptSingleton(std::make_shared<TweenRunner>());
}

TweenRunner::TweenRunner() {
  active_.reserve(128);
  // Before clips and skeletons, which write after tweens as they would after
  // any update.
  hook_ = Engine::Get().AddPhaseHook(FramePhase::Animation, [this] { Update(); }, 0);
}

TweenRunner::~TweenRunner() {
  // The hook captures this, so it must go before the runner does; TryGet allows for the engine
  // being gone already.
  if (Engine* e = Engine::TryGet()) e->RemovePhaseHook(hook_);
}

void TweenRunner::Add(TweenCore* tween) {
  // A Linear fallback, as sequences and shakes have, is kept. Others copy the default now, so a
  // later change of it does not touch tweens already made.
  tween->fallbackEase = tween->fallbackEase == Ease::Linear ? Ease::Linear : defaultEase;
  // The list owns the tween, so it keeps playing when the caller drops the handle.
  active_.emplace_back(tween);
}

void TweenRunner::Update() {
  const Clock& clock = Clock::Current();
  updating_ = true;
  // By index: tweens made by callbacks join at the end and start this frame.
  for (size_t i = 0; i < active_.size(); ++i) {
    // A pointer to the tween, not a reference into active_: a callback that makes a tween may
    // reallocate the vector.
    TweenCore* t = active_[i].Get();
    if (t->ended || t->nested) continue;
    try {
      t->Tick(t->unscaled ? clock.unscaledDeltaTime() : clock.deltaTime());
    } catch (const DeadRefError&) {
      if (t->LifeOk()) Log::CurrentException("tween:");
      t->End(false, false);
    } catch (...) {
      Log::CurrentException("tween:");
      // An exception ends this one tween and the rest still get their tick.
      t->End(false, false);
    }
  }
  updating_ = false;
  // Removal waits until the loop is over, because it would shift the indices in use.
  std::erase_if(active_, [](const Own<TweenCore>& t) { return t->ended || t->nested; });
}

size_t TweenRunner::Count() const {
  size_t n = 0;
  for (auto& t : active_)
    if (!t->ended && !t->nested) ++n;
  return n;
}

// ---- property tweens --------------------------------------------------------

namespace {
template <class T>
T Add(const T& a, const T& b) {
  return a + b;
}
template <class T>
T Sub(const T& a, const T& b) {
  return a - b;
}
template <class T>
T Mul(const T& a, float k) {
  return a * k;
}
template <class T>
float Length(const T& v) {
  return glm::length(v);
}
Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color Mul(const Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
float Length(const Color& c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }
// Rounds to the nearest whole number instead of cutting off: a change of 10 at 0.25 gives 3.
int Mul(int a, float k) { return int(std::lround(float(a) * k)); }
float Length(float v) { return std::abs(v); }
float Length(int v) { return float(std::abs(v)); }

// Takes the change rather than the end value; k outside 0 to 1 goes past the ends, as Back and
// Elastic eases need.
template <class T>
T Lerp(const T& start, const T& change, float k) {
  return Add(start, Mul(change, k));
}
}  // namespace

template <class T>
class PropertyTween final : public TweenCore {
 public:
  std::function<T()> get;
  std::function<void(T)> set;
  T to{};

  // Turns the tween round: the present value becomes the end, and the start is written at once
  // rather than on the first tick. Without a value, `to` is the start: at 5 with `to` 8 it runs
  // from 8 to 5. Answers false only for a value of the wrong type.
  bool SetFrom(const void* value, const std::type_info& type, bool fromRelative) override {
    if (type != typeid(void) && type != typeid(T)) return false;
    if (!LifeOk()) return true;
    const T current = get();
    end_ = current;
    if (value) {
      const T& v = *static_cast<const T*>(value);
      start_ = fromRelative ? Add(current, v) : v;
    } else {
      start_ = relative ? Add(current, to) : to;
    }
    isFrom_ = true;
    set(start_);
    return true;
  }

 protected:
  bool Startup() override {
    // Read when the tween starts, not when it is made, so one later in a sequence begins where the
    // earlier ones left the value. After SetFrom the getter would return the start, so the stored
    // ends are used.
    if (!isFrom_) {
      start_ = get();
      end_ = relative ? Add(start_, to) : to;
    }
    change_ = Sub(end_, start_);
    // Until here duration holds a speed in units per second: a change of 10 at speed 4 becomes 2.5
    // s. Goto reads the duration only after Startup, so it sees the result.
    if (speedBased) duration = duration > 0 ? Length(change_) / duration : 0;
    return true;
  }
  bool Apply(float local, int loopIndex, bool, bool) override {
    // With no duration the ratio is 1, so the value lands on its end at once.
    T v = Lerp(start_, change_, EasedRatio(duration > 0 ? local / duration : 1));
    // Each finished loop adds the whole change: from 0 with a change of 3, loop 2 starts at 6.
    if (loopType == LoopType::Incremental && loopIndex > 0) v = Add(v, Mul(change_, float(loopIndex)));
    set(v);
    return true;
  }

 private:
  T start_{}, end_{}, change_{};
  bool isFrom_ = false;
};

}  // namespace detail

// ---- handles ----------------------------------------------------------------

Tween Tween::Start(Own<detail::TweenCore> core) {
  detail::TweenRunner::Get().Add(core.Get());
  return Tween(std::move(core));
}

// The identity wrappers keep T from being deduced from the callables, so lambdas can be passed and
// T comes from `to`.
template <class T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                T to, float seconds) {
  if (!getter || !setter) {
    detail::ReportTweenMisuse("To needs a getter and a setter");
    return {};
  }
  auto core = Make<detail::PropertyTween<T>>();
  core->get = std::move(getter);
  core->set = std::move(setter);
  core->to = to;
  core->duration = std::max(seconds, 0.0f);
  return Start(std::move(core));
}

// The template's body is in this source file, so these are the types other files can link against.
template Tween Tween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tween::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween Tween::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween Tween::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween Tween::To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
template Tween Tween::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Tween::Float(float from, float to, float seconds, std::function<void(float)> onValue) {
  // To refuses an empty setter, so a missing one becomes a function that does nothing and the
  // tween still runs as a timer.
  if (!onValue) onValue = [](float) {};
  return To<float>([from] { return from; }, std::move(onValue), to, seconds);
}

int Tween::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  detail::TweenRunner::Get().ForEachRoot([&](detail::TweenCore* t) {
    if (!t->Targets(target)) return;
    // Holds the tween while its callbacks run, since they may drop the other references. A
    // sequence counts as one, however many of its parts match.
    Own<detail::TweenCore> keep(t);
    t->Kill(complete);
    ++n;
  });
  return n;
}

bool Tween::IsTweening(const Object* target) {
  bool found = false;
  detail::TweenRunner::Get().ForEachRoot([&](detail::TweenCore* t) { found = found || t->Targets(target); });
  return found;
}

void Tween::KillAll(bool complete) {
  detail::TweenRunner::Get().ForEachRoot([&](detail::TweenCore* t) {
    Own<detail::TweenCore> keep(t);
    t->Kill(complete);
  });
}

size_t Tween::ActiveCount() { return detail::TweenRunner::Get().Count(); }

void Tween::SetDefaultEase(Ease ease) { detail::TweenRunner::Get().defaultEase = ease; }

}  // namespace Kivra
