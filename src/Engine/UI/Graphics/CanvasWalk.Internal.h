#pragma once
// What the canvas walk's two files share.
#include "Engine/UI/Layout/RectTransform.h"

namespace Kivra::ui_walk {

// While the UI walks its trees, builds the draw list from them or tests a
// hit, nothing else runs: a rectangle synced once need not be compared again,
// nor its parents for each of its children. The outermost scope stamps.
struct RectWalk {
  static inline int depth = 0;
  RectWalk() {
    if (depth++ == 0) detail::BeginRectWalk();
  }
  ~RectWalk() {
    if (--depth == 0) detail::EndRectWalk();
  }
  RectWalk(const RectWalk&) = delete;
  RectWalk& operator=(const RectWalk&) = delete;
};

}  // namespace Kivra::ui_walk
