#pragma once
// Keeps its node at a target's position, with per-axis factors and an offset,
// after each frame's updates; optionally turned to look along minus the offset.
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Node.h"

namespace ZorvFramework {

class FollowTarget : public Kivra::Component {
 public:
  Kivra::Ref<Kivra::Node> m_Target;
  Kivra::Vec3 m_Offset{0, 0, 0};
  Kivra::Vec3 m_Axis{1, 1, 1};
  bool m_LookAtTarget = false;
  KIVRA_COMPONENT(FollowTarget, Kivra::Component, m_Target, m_Offset, m_Axis, m_LookAtTarget)

 public:
  Kivra::Node* target() const { return m_Target.Get(); }
  // Places the node at once, as every frame does.
  void SetTarget(Kivra::Node* t) {
    m_Target = t;
    Follow();
  }
  void LateUpdate() override { Follow(); }

 private:
  void Follow();
};

}  // namespace ZorvFramework
