#include "Engine/UI/Graphics/ComponentRoles.h"

#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <unordered_map>

#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Graphics/UIDrawList.h"

namespace Kivra {

namespace {
uint16_t Classify(const Component& c) {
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
  return roles;
}
}  // namespace

extern uint16_t (*g_componentTag)(const Component&);

namespace {
// Nodes keep each component's roles beside their list.
const bool kTagInstalled = [] {
  g_componentTag = [](const Component& c) { return RolesOf(c); };
  return true;
}();
}  // namespace

uint16_t RolesOf(const Component& c) {
  (void)kTagInstalled;
  // By the object's own class, which a cast answers the same for every
  // instance of it: a small open table keyed by the class's type_info, and
  // a map behind it once that fills. Main thread only, like the walk.
  struct Slot {
    const std::type_info* type = nullptr;
    uint16_t roles = 0;
  };
  static Slot table[512];
  static std::unordered_map<const std::type_info*, uint16_t> overflow;
  const std::type_info* type = &typeid(c);
  const size_t mask = std::size(table) - 1;
  size_t at = (reinterpret_cast<uintptr_t>(type) >> 4) & mask;
  for (size_t probe = 0; probe < 8; ++probe, at = (at + 1) & mask) {
    Slot& slot = table[at];
    if (slot.type == type) return slot.roles;
    if (!slot.type) {
      slot = {type, Classify(c)};
      return slot.roles;
    }
  }
  auto [it, added] = overflow.try_emplace(type, 0);
  if (added) it->second = Classify(c);
  return it->second;
}

}  // namespace Kivra
