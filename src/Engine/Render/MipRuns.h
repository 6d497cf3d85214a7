#pragma once
// Which mip level each triangle of a draw samples. Drawn flat through an
// affine camera, a triangle's texture coordinates change at the same rate
// across all its pixels, so it samples one level throughout: the level can be
// named to the driver (a sampler with that level alone), which spares a
// software rasteriser the level's choice at every pixel.
#include <cstdint>
#include <span>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"

namespace Kivra {

struct MipRun {
  static constexpr int kUnknown = -1;
  uint32_t first = 0, count = 0;  // indices
  int level = kUnknown;           // kUnknown: left to the driver, pixel by pixel
};

// Splits `indices` (triangles) into runs of one level, in order. `level` is
// the nearest level as OpenGL chooses it (pixels magnified take level 0),
// none past `lastLevel`; a triangle is kUnknown where rounding, or the
// approximations a driver may make for a rotated picture, could choose
// another. Triangles that cover no area join any run. `toPixels` takes a
// vertex position to pixels, `texels` is the texture's size.
void FindMipRuns(std::span<const Vertex> vertices, std::span<const uint32_t> indices, const Mat4& toPixels, Vec2 texels,
                 int lastLevel, std::vector<MipRun>& runs);

}  // namespace Kivra
