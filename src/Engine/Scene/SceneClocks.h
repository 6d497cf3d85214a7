#pragma once
// Scene-wide clocks, for what keeps the result of a walk over the scene. The
// tree's moves on any change to which nodes and components exist and take
// part: creation, destruction, parenting, sibling order, activation, enabling.
// The transforms' moves on any change of a node's place. The rectangles'
// moves on any change to what a rectangle is computed from: its fields, a
// rectangle added or removed, a node given another parent. The walks' moves
// at the start of each walk over the scene; each node keeps the walk clock at
// the last change to its subtree (Node::subtreeChanged).
#include <cstdint>

namespace Kivra::SceneClocks {

uint64_t Tree();
uint64_t Transforms();
uint64_t Rects();
uint64_t Walks();
// Moves the walk clock and returns it.
uint64_t WalkBegun();
void TreeChanged();
void RectsChanged();

}  // namespace Kivra::SceneClocks
