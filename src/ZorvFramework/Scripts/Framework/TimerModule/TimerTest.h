#pragma once
// A demonstration of the timer's callbacks: each handler writes one line when
// the timer calls it. Nothing schedules them; a developer posts them by hand:
//
//   Timer::S()->Post2Scale([t = Kivra::Ref<TimerTest>(test)](int n) { if (t) t->OnScaleTick(n); }, 1, -1);
#include "Engine/Scene/Component.h"

namespace ZorvFramework {

class TimerTest : public Kivra::Component {
  KIVRA_COMPONENT(TimerTest, Kivra::Component)
 public:
  void Start() override;
  // "TickTick:" and the local date and time.
  void OnTick(int count);
  // "DateTimeTick:" and the tick count.
  void OnDateTimeTick(int count);
  // "ScaleTickTick:" and the tick count.
  void OnScaleTick(int count);
};

}  // namespace ZorvFramework
