#pragma once
// Packs pictures into one atlas page: padding between them, edges extruded
// into the padding so filtering never bleeds in a neighbour.
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/Image.h"

namespace packer {

inline constexpr int kMaxAtlasSide = 2048;
inline constexpr int kAtlasPadding = 2;  // pixels between pictures, half of it extruded
// A page is cut to a multiple of this below and right of its pictures, so its
// first six mipmap levels halve it exactly, as on a power-of-two page.
inline constexpr int kAtlasBlock = 64;

struct AtlasInput {
  std::string name;
  const Kivra::Image* pixels = nullptr;
};

struct AtlasResult {
  Kivra::Image page;
  // One per input, in input order: pixels of the page from its top-left corner.
  std::vector<Kivra::Rect> rects;
};

// Null when the pictures do not fit one page of kMaxAtlasSide.
std::optional<AtlasResult> PackAtlas(const std::vector<AtlasInput>& inputs);

}  // namespace packer
