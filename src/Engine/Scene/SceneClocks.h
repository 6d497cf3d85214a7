#pragma once
// Scene-wide clocks, for what keeps the result of a walk over the scene. The
// tree's moves on any change to which nodes and components exist and take
// part: creation, destruction, parenting, sibling order, activation, enabling.
// The transforms' moves on any change of a node's place.
#include <cstdint>

namespace Kivra::SceneClocks {

uint64_t Tree();
uint64_t Transforms();
void TreeChanged();

}  // namespace Kivra::SceneClocks
