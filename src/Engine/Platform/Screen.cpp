#include "Engine/Platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace Kivra {

ScreenLayout ScreenLayout::Fit(int dw, int dh, ScreenLimits limits) {
  ScreenLayout s;
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  s.drawableWidth = dw;
  s.drawableHeight = dh;
  s.width = limits.width;
  // Match width, unless the window is too wide for the shortest screen: then
  // match that height and leave bars at the sides.
  const float byWidth = float(dw) / float(limits.width);
  const float byHeight = float(dh) / float(limits.minHeight);
  s.scale = std::min(byWidth, byHeight);
  const int fitted = int(std::floor(float(dh) / s.scale + 0.01f));
  s.height = std::clamp(fitted, limits.minHeight, limits.maxHeight);
  const int vw = std::min(dw, int(std::lround(float(s.width) * s.scale)));
  const int vh = std::min(dh, int(std::lround(float(s.height) * s.scale)));
  s.viewport = {(dw - vw) / 2, (dh - vh) / 2, vw, vh};
  return s;
}

Vec2 ScreenLayout::FromDrawable(Vec2 p) const {
  const float bottomUp = float(drawableHeight) - p.y;
  return {(p.x - float(viewport.x)) / scale, (bottomUp - float(viewport.y)) / scale};
}

}  // namespace Kivra
