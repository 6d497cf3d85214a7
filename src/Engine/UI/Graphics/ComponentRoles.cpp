#include "Engine/UI/Graphics/ComponentRoles.h"

#include <typeinfo>
#include <unordered_map>

#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Graphics/UIDrawList.h"

namespace Kivra {

uint16_t RolesOf(const Component& c) {
  // By the object's own class, which a cast would answer the same for every
  // instance of it. The walk and the meshes run on the main thread only.
  static std::unordered_map<const std::type_info*, uint16_t> known;
  const std::type_info* type = &typeid(c);
  if (auto it = known.find(type); it != known.end()) return it->second;
  const Component* p = &c;
  uint16_t roles = 0;
  if (dynamic_cast<const Canvas*>(p)) roles |= kRoleCanvas;
  if (dynamic_cast<const Graphic*>(p)) roles |= kRoleGraphic;
  if (dynamic_cast<const CanvasGroup*>(p)) roles |= kRoleCanvasGroup;
  if (dynamic_cast<const Mask*>(p)) roles |= kRoleMask;
  if (dynamic_cast<const RectMask2D*>(p)) roles |= kRoleRectMask;
  if (dynamic_cast<const SoftMask*>(p)) roles |= kRoleSoftMask;
  if (dynamic_cast<const GraphicRaycaster*>(p)) roles |= kRoleRaycaster;
  if (dynamic_cast<const SortedDrawable*>(p)) roles |= kRoleSortedDrawable;
  if (dynamic_cast<const MeshEffect*>(p)) roles |= kRoleMeshEffect;
  known.emplace(type, roles);
  return roles;
}

}  // namespace Kivra
