#pragma once
// What the canvas walk looks for among a node's components, found once for
// each class instead of by a chain of casts on every component every frame.
#include <cstdint>

namespace Kivra {

class Component;

enum ComponentRole : uint16_t {
  kRoleCanvas = 1 << 0,
  kRoleGraphic = 1 << 1,
  kRoleCanvasGroup = 1 << 2,
  kRoleMask = 1 << 3,
  kRoleRectMask = 1 << 4,
  kRoleSoftMask = 1 << 5,
  kRoleRaycaster = 1 << 6,
  kRoleSortedDrawable = 1 << 7,
  kRoleMeshEffect = 1 << 8,
};

// The roles of the component's own class; zero for none.
uint16_t RolesOf(const Component& c);

}  // namespace Kivra
