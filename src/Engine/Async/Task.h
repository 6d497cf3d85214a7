#pragma once
// Coroutines for anything that waits.
//
// Task: runs at once up to its first wait, outlives any component and stops
// only by the CancelToken among its parameters. Awaiting a Task hands its
// result, exception or cancellation to the awaiter.
// Routine: belongs to a component (its first parameter, or `this` of a member
// coroutine) and stops when that is deactivated or destroyed. A routine that
// awaits a routine that threw never resumes.
// A member coroutine keeps its object allocated while it runs. Coroutines take
// parameters by value and are never capturing lambdas.
//
//   Task HomePanel::OnPlayClick() {
//     co_await Seconds(0.5f);
//     CloseSelfPanel();
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "Engine/Async/Cancel.h"
#include "Engine/Async/Scheduler.h"
#include "Engine/Core/BlockPool.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Object.h"

namespace Kivra {

// What a routine belongs to: stops them when it is deactivated.
class RoutineHost {
 public:
  virtual bool RoutinesMayRun() const = 0;
  uint32_t RoutineEpoch() const { return routineEpoch_; }

 protected:
  ~RoutineHost() = default;
  // Called on deactivation: every routine started before stops.
  void StopRoutines() { ++routineEpoch_; }

 private:
  uint32_t routineEpoch_ = 0;
};

namespace detail {

struct StateBase {
  bool done = false;
  bool canceled = false;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  PromiseBase* continuationPromise = nullptr;
};

struct PromiseBase {
  Own<Object> self;  // keeps a member coroutine's object allocated
  Object* hostObject = nullptr;
  RoutineHost* host = nullptr;
  uint32_t epoch = 0;
  CancelToken token;
  bool isRoutine = false;
  std::coroutine_handle<> handle;
  std::shared_ptr<StateBase> state;

  bool ShouldStop() const;
  void Fail(std::exception_ptr e);

  template <class A>
  void Adopt(A& arg, bool first) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, CancelToken>) {
      token = arg;
    } else if constexpr (std::is_pointer_v<D>) {
      if (first) AdoptSelf(arg);
    } else if constexpr (std::is_class_v<D>) {
      if (first) AdoptSelf(&arg);
    }
  }
  template <class T>
  void AdoptSelf(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      if (!p) return;
      self = Own<Object>(static_cast<Object*>(p));
      if constexpr (std::is_base_of_v<RoutineHost, T>) {
        hostObject = static_cast<Object*>(p);
        host = static_cast<RoutineHost*>(p);
        epoch = host->RoutineEpoch();
      }
    }
  }
  template <class... A>
  void AdoptAll(A&... args) {
    bool first = true;
    ((Adopt(args, first), first = false), ...);
  }
};

// Resumes the awaiter of a finished coroutine, or frees it if it has stopped.
std::coroutine_handle<> Continue(std::shared_ptr<StateBase> state, bool propagate);

struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    auto state = h.promise().state;
    bool propagate = !h.promise().isRoutine || !state->error;
    state->done = true;
    h.destroy();
    return Continue(std::move(state), propagate);
  }
  void await_resume() noexcept {}
};

template <class T>
struct State : StateBase {
  std::optional<T> value;
};
template <>
struct State<void> : StateBase {};

template <class T, bool Routine>
class CoroutineHandle;
template <class T, bool Routine>
struct ValuePromise;
template <bool Routine>
struct VoidPromise;
template <class T, bool Routine>
using PromiseFor = std::conditional_t<std::is_void_v<T>, VoidPromise<Routine>, ValuePromise<T, Routine>>;

template <class T, bool Routine>
struct Promise : PromiseBase {
  Promise() { Init(); }
  template <class... A>
  explicit Promise(A&... args) {
    Init();
    AdoptAll(args...);
  }
  // Frames and states come from kept blocks: a routine started every few
  // seconds (a hint's pulse, a ticker) allocates nothing once warm.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
  void Init() {
    state = std::allocate_shared<State<T>>(BlockPool::Allocator<State<T>>());
    isRoutine = Routine;
    handle = std::coroutine_handle<Promise>::from_promise(*this);
  }
  State<T>& typed() { return static_cast<State<T>&>(*state); }
  CoroutineHandle<T, Routine> get_return_object() {
    return CoroutineHandle<T, Routine>(static_cast<PromiseFor<T, Routine>&>(*this));
  }
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { Fail(std::current_exception()); }
};

template <class T, bool Routine>
struct ValuePromise : Promise<T, Routine> {
  using Promise<T, Routine>::Promise;
  template <class U>
  void return_value(U&& v) {
    this->typed().value.emplace(std::forward<U>(v));
  }
};
template <bool Routine>
struct VoidPromise : Promise<void, Routine> {
  using Promise<void, Routine>::Promise;
  void return_void() {}
};

// Awaits a coroutine's shared state.
template <class T>
struct StateAwaiter {
  std::shared_ptr<State<T>> state;
  bool await_ready() const noexcept { return !state || state->done || state->canceled; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    state->continuation = h;
    state->continuationPromise = &h.promise();
  }
  T await_resume() {
    if (!state) throw TaskCanceled();
    if (state->error) std::rethrow_exception(state->error);
    if (state->canceled || !state->done) throw TaskCanceled();
    if constexpr (!std::is_void_v<T>) return std::move(*state->value);
  }
};

template <class T, bool Routine>
class CoroutineHandle {
 public:
  using promise_type = PromiseFor<T, Routine>;
  CoroutineHandle() = default;
  CoroutineHandle(promise_type& p) : state_(std::static_pointer_cast<State<T>>(p.state)) {}  // NOLINT

  bool IsDone() const { return !state_ || state_->done || state_->canceled; }
  bool IsCanceled() const { return state_ && state_->canceled; }
  bool Failed() const { return state_ && state_->error; }
  StateAwaiter<T> operator co_await() const { return {state_}; }

 private:
  std::shared_ptr<State<T>> state_;
};

}  // namespace detail

template <class T = void>
using Task = detail::CoroutineHandle<T, false>;
using Routine = detail::CoroutineHandle<void, true>;

}  // namespace Kivra

namespace Kivra {

namespace detail {
template <class P>
PromiseBase& BaseOf(std::coroutine_handle<P> h) {
  return static_cast<PromiseBase&>(h.promise());
}

struct TimeAwaiter {
  Scheduler::WaitKind kind;
  double until;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Scheduler::Current().Wait(&BaseOf(h), kind, until);
  }
  void await_resume() const noexcept {}
};

struct ConditionAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Scheduler::Current().WaitCondition(&BaseOf(h), std::move(condition));
  }
  void await_resume() const noexcept {}
};

struct SignalAwaiter {
  std::shared_ptr<Signal> signal;
  bool await_ready() const noexcept { return !signal || signal->fired; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Scheduler::Current().WaitSignal(&BaseOf(h), signal);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Scheduler::Current().WaitEndOfFrame(&BaseOf(h));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time (scaled; stands still while paused).
inline detail::TimeAwaiter Seconds(float s) {
  return {Scheduler::WaitKind::ScaledTime, Clock::Current().timeExact() + double(s)};
}
inline detail::TimeAwaiter Milliseconds(int ms) { return Seconds(float(ms) / 1000.0f); }
// Seconds of real time, unaffected by the time scale.
inline detail::TimeAwaiter RealSeconds(float s) {
  return {Scheduler::WaitKind::RealTime, Clock::Current().unscaledTimeExact() + double(s)};
}
// Resumes in the routines phase of the n-th next frame.
inline detail::TimeAwaiter Frames(int n) {
  return {Scheduler::WaitKind::Frame, double(Clock::Current().frameCount() + (n < 1 ? 1 : n))};
}
inline detail::TimeAwaiter NextFrame() { return Frames(1); }
inline detail::ConditionAwaiter Until(std::function<bool()> condition) { return {std::move(condition)}; }
inline detail::ConditionAwaiter While(std::function<bool()> condition) {
  return {[c = std::move(condition)] { return !c(); }};
}
inline detail::SignalAwaiter WaitFor(std::shared_ptr<Signal> signal) { return {std::move(signal)}; }
inline detail::EndOfFrameAwaiter EndOfFrame() { return {}; }

}  // namespace Kivra
