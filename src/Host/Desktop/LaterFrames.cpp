/*
 * Holds callbacks until a later engine frame and runs them from a hook in the routines phase.
 * After stamps an entry with its due frame and a running order number, and Run calls the due ones
 * in that order.
 */
#include "Host/Desktop/LaterFrames.h"

#include <algorithm>

#include "Engine/Core/Clock.h"
#include "Engine/Engine.h"

namespace Host::Desktop {

LaterFrames::LaterFrames() {
  engine_ = Kivra::Engine::TryGet();
  if (!engine_) return;
  generation_ = engine_->generation();
  hook_ = engine_->AddPhaseHook(Kivra::FramePhase::Routines, [this] { Run(); });
}

LaterFrames::~LaterFrames() {
  Kivra::Engine* e = Kivra::Engine::TryGet();
  // The generation must match too, since a later engine can be at the same address, where this
  // hook's number means nothing.
  if (hook_ && e == engine_ && e->generation() == generation_) e->RemovePhaseHook(hook_);
}

double RealNow() {
  Kivra::Engine* e = Kivra::Engine::TryGet();
  return e ? e->clock.unscaledTimeExact() : 0;
}

void LaterFrames::After(int frames, std::function<void()> answer) {
  if (!engine_) return;
  due_.push_back({engine_->clock.frameCount() + std::max(frames, 1), order_++, std::move(answer)});
}

void LaterFrames::Run() {
  const int64_t now = engine_->clock.frameCount();
  // Due entries leave due_ before any answer runs, because an answer calling After would
  // invalidate this loop's iterators.
  std::vector<Due> ready;
  for (auto it = due_.begin(); it != due_.end();) {
    if (it->frame <= now) {
      ready.push_back(std::move(*it));
      it = due_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  // An answer may ask again; that one waits for a later frame.
  for (auto& d : ready) d.answer();
}

}  // namespace Host::Desktop
