#pragma once
// Where a frame is drawn: the window's drawable area and the screen's place in it.
namespace Kivra {

struct IntRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

struct RenderSurface {
  int width = 1080;  // drawable pixels
  int height = 1920;
  IntRect viewport{0, 0, 1080, 1920};  // bottom-left origin; bars around it stay black
  friend bool operator==(const RenderSurface&, const RenderSurface&) = default;
};

}  // namespace Kivra
