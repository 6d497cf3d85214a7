#include "Engine/UI/UISystem.h"

namespace Kivra {
void UISystem::ProcessInput() {}
}  // namespace Kivra
