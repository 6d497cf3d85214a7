/*
 * Registers Rigidbody and turns a push into an immediate change of velocity, scaled as the mode
 * asks.
 */
#include "Engine/Physics/Rigidbody.h"

#include <algorithm>

#include "Engine/Core/Clock.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  // The floor keeps a zero or negative mass from dividing by zero or reversing the push.
  const float inverseMass = 1 / std::max(mass, 1e-7f);
  const float dt = Clock::Current().deltaTime();
  switch (mode) {
    case ForceMode::Force:
      // With mass 2, force 10 and a delta of 0.02 this adds 0.1; as an Impulse it would add 5.
      velocity += force * (inverseMass * dt);
      break;
    case ForceMode::Acceleration:
      velocity += force * dt;
      break;
    case ForceMode::Impulse:
      velocity += force * inverseMass;
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

}  // namespace Kivra
