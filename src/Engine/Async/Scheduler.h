#pragma once
// Where waiting coroutines sleep until their frame, time, condition or signal.
// The Engine calls Update in the routines phase and EndOfFrame after drawing.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kivra {

namespace detail {
struct PromiseBase;
}

// Fired by whatever a coroutine waits on outside the scheduler (a tween, a
// load); the waiter resumes at the next Update after it fires.
struct Signal {
  bool fired = false;
  void Fire() { fired = true; }
};

class Scheduler {
 public:
  static Scheduler& Current();
  static void SetCurrent(Scheduler* scheduler);

  enum class WaitKind : uint8_t { Frame, ScaledTime, RealTime, Condition, Signal, Ready };

  void Wait(detail::PromiseBase* promise, WaitKind kind, double until);
  void WaitCondition(detail::PromiseBase* promise, std::function<bool()> condition);
  void WaitSignal(detail::PromiseBase* promise, std::shared_ptr<Signal> signal);
  void WaitEndOfFrame(detail::PromiseBase* promise);

  // Resumes what is due, frees what was stopped.
  void Update();
  void EndOfFrame();
  // Frees every waiting coroutine (engine teardown, test reset).
  void StopAll();
  size_t WaitingCount() const { return waits_.size() + endOfFrame_.size(); }

  // Ends a suspended coroutine: frees its frame, then its awaiter hears of it.
  static void Stop(detail::PromiseBase* promise);

 private:
  struct Entry {
    detail::PromiseBase* promise;
    WaitKind kind;
    double until;
    std::function<bool()> condition;
    std::shared_ptr<Signal> signal;
  };
  bool Due(const Entry& e) const;
  std::vector<Entry> waits_;
  std::vector<Entry> endOfFrame_;
  std::vector<Entry> spareCurrent_, spareLater_;  // emptied, kept for Update's storage
  bool stopping_ = false;
};

}  // namespace Kivra
