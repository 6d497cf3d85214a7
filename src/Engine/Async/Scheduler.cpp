/*
 * Holds suspended coroutines in two lists, one polled by Update and one emptied by EndOfFrame, and
 * resumes, keeps or frees each entry. Entries point into live coroutine frames, so once a
 * coroutine is resumed or destroyed its old entry must not be used again. Stop carries
 * cancellation up to the awaiter, and Continue passes control there when a coroutine finishes;
 * both work through the shared state, which outlives the frame. Nothing here locks, so calls must
 * stay on one thread.
 */
#include "Engine/Async/Scheduler.h"

#include "Engine/Async/Task.h"
#include "Engine/Core/Log.h"

namespace Kivra {

namespace {
Scheduler* g_current = nullptr;
}

Scheduler& Scheduler::Current() {
  if (g_current) return *g_current;
  static Scheduler fallback;
  return fallback;
}

// Null brings back the fallback scheduler.
void Scheduler::SetCurrent(Scheduler* scheduler) { g_current = scheduler; }

void Scheduler::Wait(detail::PromiseBase* p, WaitKind kind, double until) {
  waits_.push_back({p, kind, until, {}, {}});
}
void Scheduler::WaitCondition(detail::PromiseBase* p, std::function<bool()> condition) {
  waits_.push_back({p, WaitKind::Condition, 0, std::move(condition), {}});
}
void Scheduler::WaitSignal(detail::PromiseBase* p, std::shared_ptr<Signal> signal) {
  waits_.push_back({p, WaitKind::Signal, 0, {}, std::move(signal)});
}
void Scheduler::WaitEndOfFrame(detail::PromiseBase* p) { endOfFrame_.push_back({p, WaitKind::Ready, 0, {}, {}}); }

bool Scheduler::Due(const Entry& e) const {
  const Clock& c = Clock::Current();
  switch (e.kind) {
    case WaitKind::Frame:
      // Frames(2) asked for in frame 10 stores 12, so the wait is due from frame 12 on.
      return double(c.frameCount()) >= e.until;
    case WaitKind::ScaledTime:
      return c.timeExact() >= e.until;
    case WaitKind::RealTime:
      return c.unscaledTimeExact() >= e.until;
    case WaitKind::Condition:
      return e.condition();
    case WaitKind::Signal:
      return !e.signal || e.signal->fired;
    case WaitKind::Ready:
      return true;
  }
  return true;
}

void Scheduler::Update() {
  // The lists take the storage kept from the last frame's, so a frame with
  // nothing new to wait on allocates nothing; a nested Update makes its own.
  std::vector<Entry> current = std::move(spareCurrent_);
  // Taking the list out first means waits added by resumed coroutines are not visited in this
  // pass; a loop on NextFrame() runs once per Update.
  current.swap(waits_);
  std::vector<Entry> later = std::move(spareLater_);
  later.reserve(current.size());
  for (size_t i = 0; i < current.size(); ++i) {
    Entry& e = current[i];
    // Tested before Due, so the condition of a stopped sequence, which may use objects already
    // gone, is not called.
    if (e.promise->ShouldStop()) {
      Stop(e.promise);
      continue;
    }
    bool due;
    try {
      due = Due(e);
    } catch (...) {
      // The exception goes only to the log; an awaiter sees a cancellation.
      Log::CurrentException("wait condition:");
      Stop(e.promise);
      continue;
    }
    if (!due) {
      later.push_back(std::move(e));
      continue;
    }
    // The coroutine may finish and destroy its own frame in here, so the promise must not be
    // touched afterwards.
    e.promise->handle.resume();
  }
  // Waits added while resuming go after the ones still pending.
  for (auto& e : waits_) later.push_back(std::move(e));
  waits_.clear();
  spareLater_ = std::move(waits_);
  waits_ = std::move(later);
  current.clear();
  spareCurrent_ = std::move(current);
}

void Scheduler::EndOfFrame() {
  // A coroutine that awaits EndOfFrame() again while resumed lands in the fresh list and waits for
  // the next call.
  auto current = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& e : current) {
    if (e.promise->ShouldStop())
      Stop(e.promise);
    else
      e.promise->handle.resume();
  }
}

void Scheduler::StopAll() {
  if (stopping_) return;
  stopping_ = true;
  // Destroying a frame runs the destructors of its locals, which may queue new waits, so this
  // repeats until both lists stay empty.
  while (!waits_.empty() || !endOfFrame_.empty()) {
    auto a = std::move(waits_);
    auto b = std::move(endOfFrame_);
    waits_.clear();
    endOfFrame_.clear();
    for (auto& e : a) Stop(e.promise);
    for (auto& e : b) Stop(e.promise);
  }
  stopping_ = false;
}

void Scheduler::Stop(detail::PromiseBase* p) {
  // The promise lives inside the frame, so the state is copied out before destroy().
  auto state = p->state;
  if (!state->done) state->canceled = true;
  p->handle.destroy();
  // The awaiter hears of it at its next Update, or is freed with it.
  if (state->continuation) {
    auto* cp = state->continuationPromise;
    // Cleared before the awaiter is stopped or queued, so it can be handed on only once.
    state->continuation = {};
    state->continuationPromise = nullptr;
    if (Current().stopping_ || cp->ShouldStop())
      Stop(cp);
    else
      Current().Wait(cp, WaitKind::Ready, 0);
  }
}

namespace detail {

bool PromiseBase::ShouldStop() const {
  if (token.IsCancelled()) return true;
  if (isRoutine && host) {
    // The epoch catches a host that was switched off and on again: a routine started at epoch 3
    // stops once StopRoutines has made it 4, even if the host may run again.
    if (!hostObject->IsAlive() || !host->RoutinesMayRun() || host->RoutineEpoch() != epoch) return true;
  }
  return false;
}

void PromiseBase::Fail(std::exception_ptr e) {
  // A dead Ref inside a sequence whose own object has died ends it quietly.
  try {
    std::rethrow_exception(e);
  } catch (const DeadRefError&) {
    if (self && !self->IsAlive()) {
      state->canceled = true;
      return;
    }
  } catch (const TaskCanceled&) {
    state->canceled = true;
    return;
  } catch (...) {
  }
  // Only an awaited Task passes its error on unlogged. A routine's error, or one with no awaiter
  // yet, is stored and logged as well.
  if (state->continuation && !isRoutine) {
    state->error = e;  // the awaiter receives it
    return;
  }
  state->error = e;
  try {
    std::rethrow_exception(e);
  } catch (...) {
    Log::CurrentException(isRoutine ? "routine:" : "task:");
  }
}

// `state` is taken by value because the finished frame is already destroyed. `propagate` is false
// for a routine that ended with an error, whose awaiter is then freed, not resumed. Returning the
// handle transfers control without growing the stack.
std::coroutine_handle<> Continue(std::shared_ptr<StateBase> state, bool propagate) {
  if (!state->continuation) return std::noop_coroutine();
  auto next = state->continuation;
  auto* cp = state->continuationPromise;
  state->continuation = {};
  state->continuationPromise = nullptr;
  if (!propagate || cp->ShouldStop()) {
    Scheduler::Stop(cp);
    return std::noop_coroutine();
  }
  return next;
}

}  // namespace detail
}  // namespace Kivra
