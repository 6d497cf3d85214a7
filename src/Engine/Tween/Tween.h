#pragma once
// Tweens: a property moved to a value over time, eased, looped, chained into
// sequences and awaited.
//
//   co_await Tween::Scale(content, 1.1f, 0.15f).SetEase(Ease::OutBack);
//   Tween::LocalMove(tile, slot, 0.3f).SetDelay(0.1f).OnComplete([this] { Land(); });
//   auto flight = Sequence::Create();
//   for (Vec3 p : points) flight.Append(Tween::LocalMove(tile, p, leg).SetEase(Ease::Linear));
//   flight.AppendInterval(0.2f).SetEase(Ease::OutQuad);
//
// A tween holds its target by Ref. When the target dies the tween ends without
// completing and calls none of its callbacks, so a tween can never write to a
// dead node. Settings chain after creation: a tween first runs in the frame's
// animation phase and reads its start value then (after its delay). Tweens run
// in order of creation, so of two on one property the later writes last. None
// run while the app is paused, on scaled or on real time.
#include <functional>
#include <type_traits>

#include "Engine/Async/Task.h"
#include "Engine/Core/Math.h"
#include "Engine/Tween/TweenCore.h"

namespace Kivra {

class Node;
class Tween;
class Sequence;
class CanvasGroup;
class Graphic;
class UIImage;
class RectTransform;

// The calls that every tween and sequence handle shares. A handle to a tween
// that has ended, or an empty one, ignores them.
template <class Self>
class TweenHandle {
 public:
  bool IsActive() const { return core_ && !core_->ended; }
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const { return IsActive() && core_->playing; }
  bool IsComplete() const { return core_ && core_->completed; }
  // Seconds, loops included unless asked; infinity for endless loops.
  float Duration(bool includeLoops = true) const {
    if (!core_) return 0;
    return includeLoops ? float(core_->FullDuration()) : core_->duration;
  }
  float Elapsed() const { return core_ ? float(core_->elapsed) : 0; }
  int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

  // Eases; Back takes an overshoot, Elastic an amplitude and a period, Flash
  // the number of flashes.
  Self& SetEase(Ease ease) {
    if (Live()) {
      core_->ease = ease;
      core_->curve.reset();
    }
    return Me();
  }
  Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0) {
    if (Live()) {
      core_->ease = ease;
      core_->easeParams = {overshootOrAmplitude, period};
      core_->curve.reset();
    }
    return Me();
  }
  // A keyframed curve over [0, 1].
  Self& SetEase(Curve curve) {
    if (Live()) core_->curve = std::make_shared<const Curve>(std::move(curve));
    return Me();
  }
  Self& SetDelay(float seconds) {
    if (Live()) core_->delay = seconds;
    return Me();
  }
  // -1 loops without end.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (Live()) {
      core_->loops = loops < 0 ? -1 : loops;
      core_->loopType = type;
    }
    return Me();
  }
  // The end value is an offset from the start value.
  Self& SetRelative(bool on = true) {
    if (Live()) core_->relative = on;
    return Me();
  }
  // The seconds given at creation are units per second instead.
  Self& SetSpeedBased(bool on = true) {
    if (Live()) core_->speedBased = on;
    return Me();
  }
  // Runs on real time, unaffected by the time scale (still not while paused).
  Self& SetUnscaledTime(bool on = true) {
    if (Live()) core_->unscaled = on;
    return Me();
  }
  Self& SetTimeScale(float scale) {
    if (Live()) core_->timeScale = scale;
    return Me();
  }
  // What Tween::KillTarget finds; the tween ends when it dies.
  Self& SetTarget(Object* target) {
    if (Live()) core_->target = Ref<Object>(target);
    return Me();
  }
  // Ties the tween's life to an object without making it the target.
  Self& SetLink(Object* owner) {
    if (Live()) core_->link = Ref<Object>(owner);
    return Me();
  }
  // A cancelled token ends the tween without completing it (a game's tiles
  // are pooled, which no Ref can see).
  Self& SetToken(CancelToken token) {
    if (Live()) core_->token = std::move(token);
    return Me();
  }

  // Callbacks. The owner form drops the callback once its owner is dead.
  Self& OnStart(std::function<void()> f) { return Set(&detail::TweenCore::onStart, std::move(f)); }
  Self& OnUpdate(std::function<void()> f) { return Set(&detail::TweenCore::onUpdate, std::move(f)); }
  Self& OnStepComplete(std::function<void()> f) { return Set(&detail::TweenCore::onStepComplete, std::move(f)); }
  Self& OnComplete(std::function<void()> f) { return Set(&detail::TweenCore::onComplete, std::move(f)); }
  Self& OnKill(std::function<void()> f) { return Set(&detail::TweenCore::onKill, std::move(f)); }
  Self& OnComplete(Object* owner, std::function<void()> f) { return OnComplete(Owned(owner, std::move(f))); }
  Self& OnUpdate(Object* owner, std::function<void()> f) { return OnUpdate(Owned(owner, std::move(f))); }

  // From the end value (or `value`) back to the current one; the property
  // jumps there at once.
  Self& From() {
    if (Live() && !core_->SetFrom(nullptr, typeid(void), false)) BadFrom();
    return Me();
  }
  template <class T>
  Self& From(const T& value, bool relative = false) {
    if (Live() && !core_->SetFrom(&value, typeid(T), relative)) BadFrom();
    return Me();
  }

  // Control. Kill(true) completes first; awaiting a killed tween resumes.
  void Kill(bool complete = false) {
    if (core_) core_->Kill(complete);
  }
  void Complete() {
    if (core_) core_->Complete();
  }
  void Pause() {
    if (Live()) core_->playing = false;
  }
  void Play() {
    if (Live()) core_->playing = true;
  }
  void TogglePause() {
    if (Live()) core_->playing = !core_->playing;
  }
  // Back to the start (delay included) and playing.
  void Restart() {
    if (core_) core_->Restart();
  }

  // Resumes its awaiter once the tween completes or is killed.
  detail::SignalAwaiter Completion() const { return {IsActive() ? core_->CompletionSignal() : nullptr}; }
  detail::SignalAwaiter operator co_await() const { return Completion(); }

  detail::TweenCore* core() const { return core_.Get(); }

 protected:
  bool Live() const { return core_ && !core_->ended; }
  Self& Me() { return static_cast<Self&>(*this); }
  Self& Set(detail::TweenCallback detail::TweenCore::* slot, std::function<void()> f) {
    if (Live()) (core_.Get()->*slot) = f ? std::make_shared<std::function<void()>>(std::move(f)) : nullptr;
    return Me();
  }
  static std::function<void()> Owned(Object* owner, std::function<void()> f) {
    return [owner = Ref<Object>(owner), f = std::move(f)] {
      if (owner) f();
    };
  }
  static void BadFrom() { detail::ReportTweenMisuse("From: the value is not of the tweened property's type"); }

  Own<detail::TweenCore> core_;

 private:
  friend Self;
  TweenHandle() = default;
  explicit TweenHandle(Own<detail::TweenCore> core) : core_(std::move(core)) {}
};

class Tween final : public TweenHandle<Tween> {
 public:
  Tween() = default;

  // Any property through a getter and a setter: float, int, Vec2, Vec3,
  // Vec4 or Color. Give it a target with SetTarget when the property lives on
  // an object, so that it dies with it.
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  T to, float seconds);
  // A value that only feeds a callback.
  static Tween Float(float from, float to, float seconds, std::function<void(float)> onValue);

  // Node shortcuts; the node is the target. Rotations are Euler z in degrees
  // and may wind past a full turn.
  static Tween Move(Node* node, Vec3 to, float seconds);
  static Tween MoveX(Node* node, float to, float seconds);
  static Tween MoveY(Node* node, float to, float seconds);
  static Tween LocalMove(Node* node, Vec3 to, float seconds);
  static Tween LocalMoveX(Node* node, float to, float seconds);
  static Tween LocalMoveY(Node* node, float to, float seconds);
  static Tween Rotate(Node* node, float z, float seconds);
  static Tween LocalRotate(Node* node, float z, float seconds);
  static Tween Scale(Node* node, float to, float seconds);
  static Tween Scale(Node* node, Vec3 to, float seconds);
  static Tween ScaleX(Node* node, float to, float seconds);
  static Tween ScaleY(Node* node, float to, float seconds);

  // UI shortcuts; the component is the target.
  static Tween Fade(CanvasGroup* group, float alpha, float seconds);
  static Tween Fade(Graphic* graphic, float alpha, float seconds);
  static Tween Tint(Graphic* graphic, Color to, float seconds);
  static Tween Fill(UIImage* image, float amount, float seconds);
  static Tween AnchorMove(RectTransform* rect, Vec2 to, float seconds);
  static Tween AnchorMoveX(RectTransform* rect, float to, float seconds);
  static Tween AnchorMoveY(RectTransform* rect, float to, float seconds);
  static Tween Size(RectTransform* rect, Vec2 to, float seconds);

  // Shakes about the current value and comes back to it. `vibrato` is
  // shakes per second, `randomness` how far (degrees) each new direction may
  // stray from the opposite of the last; with fadeOut the shakes die down.
  static Tween ShakePosition(Node* node, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);
  static Tween ShakeRotation(Node* node, float seconds, float degrees, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);
  static Tween ShakeScale(Node* node, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);

  // Ends every tween whose target (or, for a sequence, any of whose parts'
  // target) is `target`; answers how many.
  static int KillTarget(const Object* target, bool complete = false);
  static bool IsTweening(const Object* target);
  static void KillAll(bool complete = false);
  static size_t ActiveCount();
  // The ease of tweens that set none (OutQuad unless changed).
  static void SetDefaultEase(Ease ease);

  // For the engine's kinds: adopts a new core and starts it.
  static Tween Start(Own<detail::TweenCore> core);

 private:
  friend class Sequence;
  explicit Tween(Own<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
};

// Tweens and callbacks laid on one timeline, with its own ease (Linear unless
// set), delay and loops. A tween put in a sequence belongs to it: it can no
// longer be killed or awaited alone, but it still dies with its target, and so
// then does the sequence.
class Sequence final : public TweenHandle<Sequence> {
 public:
  Sequence() = default;
  static Sequence Create();

  template <class U>
  Sequence& Append(const TweenHandle<U>& t) {
    return Add(t.core(), Where::End, 0);
  }
  // At the start of the last tween appended (or joined).
  template <class U>
  Sequence& Join(const TweenHandle<U>& t) {
    return Add(t.core(), Where::Join, 0);
  }
  template <class U>
  Sequence& Insert(float at, const TweenHandle<U>& t) {
    return Add(t.core(), Where::At, at);
  }
  // Before everything, which moves along.
  template <class U>
  Sequence& Prepend(const TweenHandle<U>& t) {
    return Add(t.core(), Where::Start, 0);
  }
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> f);
  Sequence& InsertCallback(float at, std::function<void()> f);

  operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween

 private:
  enum class Where { End, Join, At, Start };
  Sequence& Add(detail::TweenCore* t, Where where, float at);
  explicit Sequence(Own<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
};

}  // namespace Kivra
