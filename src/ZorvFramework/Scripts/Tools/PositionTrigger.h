#pragma once
// Fires a callback each time a moving target passes a trigger point along one
// axis; the callback answers how far the point moves on, so one frame can
// fire several passages. A plain object: its owner calls Update once a frame.
#include <functional>

#include "Engine/Core/Math.h"

namespace ZorvFramework {

class PositionTrigger {
 public:
  enum class DirMode { X = 0, Y = 1, Z = 2 };
  using TargetPositionGetter = std::function<Kivra::Vec3()>;
  using OnTriggerActive = std::function<float()>;

  void Init(Kivra::Vec3 initTriggerPos, TargetPositionGetter positionGetter, OnTriggerActive callBack,
            DirMode dirMode) {
    m_TriggerPosition = initTriggerPos;
    m_DirMode = dirMode;
    INDEX = int(dirMode);
    m_PositionGetter = std::move(positionGetter);
    m_OnTriggerActive = std::move(callBack);
  }

  // A callback that moves the point by zero or less ends the frame's
  // passages, so a target can never hold the loop.
  void Update() {
    if (!m_PositionGetter) return;
    const Kivra::Vec3 target = m_PositionGetter();
    while (IsPassTrigger(target)) {
      const float step = m_OnTriggerActive ? m_OnTriggerActive() : 0;
      AddTriggerOffset(step);
      if (!(step > 0)) break;
    }
  }
  Kivra::Vec3 triggerPosition() const { return m_TriggerPosition; }

 protected:
  bool IsPassTrigger(Kivra::Vec3 targetPosition) const { return targetPosition[INDEX] >= m_TriggerPosition[INDEX]; }
  void AddTriggerOffset(float value) { m_TriggerPosition[INDEX] += value; }

 private:
  Kivra::Vec3 m_TriggerPosition{0};
  DirMode m_DirMode = DirMode::X;
  int INDEX = 0;
  TargetPositionGetter m_PositionGetter;
  OnTriggerActive m_OnTriggerActive;
};

}  // namespace ZorvFramework
