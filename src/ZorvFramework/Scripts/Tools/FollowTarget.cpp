/*
 * Recomputes the node's place from the target on each call, and leaves it alone while either node
 * is missing.
 */
#include "ZorvFramework/Scripts/Tools/FollowTarget.h"

#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(FollowTarget)

void FollowTarget::Follow() {
  Kivra::Node* t = m_Target.Get();
  if (!t || !node()) return;
  const Kivra::Vec3 p = t->position();
  // Target (4, 2, 6), axis (1, 0, 1) and offset (0, 5, 0) give (4, 5, 6).
  node()->SetPosition(p * m_Axis + m_Offset);
  if (m_LookAtTarget) node()->SetRotation(CustomExtensions::LookRotation(-m_Offset));
}

}  // namespace ZorvFramework
