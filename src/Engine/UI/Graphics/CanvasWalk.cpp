#include "Engine/UI/Graphics/DrawList.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {
const UIDrawList& UISystem::BuildDrawList() { return *drawList_; }
}  // namespace Kivra
