#pragma once
// A rigid body as plain data, like colliders: nothing simulates it. Tools and
// effects set its drag and kinematic state and push it; a push changes its
// velocity at once, and whatever moves the body reads that.
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

// Force and Acceleration act for the frame's (scaled) delta; Impulse and
// VelocityChange at once. Force and Impulse are divided by the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
KIVRA_ENUM_NAMES(ForceMode, Force, Acceleration, Impulse, VelocityChange)

class Rigidbody : public Component {
  KIVRA_COMPONENT(Rigidbody, Component, mass, drag, angularDrag, isKinematic, velocity)
 public:
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool isKinematic = false;  // moved by its node only: pushes leave it alone
  Vec3 velocity{0};

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
};

}  // namespace Kivra
