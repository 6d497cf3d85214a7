/*
 * Registers the mask components and finds the graphic on their node by a fresh lookup at each
 * call, so no stored pointer can go stale.
 */
#include "Engine/UI/Graphics/Mask.h"

#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Mask)
KIVRA_REGISTER_COMPONENT(RectMask2D)
KIVRA_REGISTER_COMPONENT(SoftMask)

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }
bool Mask::MaskEnabled() const {
  Graphic* g = graphic();
  return isActiveAndEnabled() && g && g->isActiveAndEnabled();
}
Graphic* SoftMask::graphic() const { return GetComponent<Graphic>(); }

}  // namespace Kivra
