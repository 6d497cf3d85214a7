#pragma once
// The game's screen inside a window: 1080 screen pixels wide and 1920 to 2520
// high, scaled to match the window's width, letterboxed beyond those heights.
// Origin bottom-left, y up.
#include "Engine/Core/Math.h"
#include "Engine/Render/Surface.h"

namespace Kivra {

struct ScreenLimits {
  int width = 1080;
  int minHeight = 1920;
  int maxHeight = 2520;
};

struct ScreenLayout {
  // The game's screen, in screen pixels.
  int width = 1080;
  int height = 1920;
  // The window's drawable area in real pixels, and where the screen lies in it
  // (bottom-left origin). Bars fill the rest.
  int drawableWidth = 1080;
  int drawableHeight = 1920;
  IntRect viewport{0, 0, 1080, 1920};
  // Real pixels per screen pixel.
  float scale = 1;

  static ScreenLayout Fit(int drawableWidth, int drawableHeight, ScreenLimits limits = {});

  // A point in drawable pixels with a top-left origin (as windows report
  // them) to screen pixels.
  Vec2 FromDrawable(Vec2 p) const;
  RenderSurface surface() const { return {drawableWidth, drawableHeight, viewport}; }
  bool Contains(Vec2 screenPoint) const {
    return screenPoint.x >= 0 && screenPoint.y >= 0 && screenPoint.x < float(width) && screenPoint.y < float(height);
  }
  friend bool operator==(const ScreenLayout&, const ScreenLayout&) = default;
};

}  // namespace Kivra
