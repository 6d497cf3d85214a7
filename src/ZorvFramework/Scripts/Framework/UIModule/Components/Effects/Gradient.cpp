/*
 * Recolours a mesh by height in two passes: the first finds the lowest and highest vertex, the
 * second blends the two colours between them. An empty mesh is left as it is.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/Gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(Gradient)

namespace {
// Signed ints rather than bytes, so that top minus bottom can be negative in the blend.
std::array<int, 4> Bytes(const Kivra::Color& c) {
  auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

void Gradient::ModifyMesh(Kivra::VertexHelper& vh) {
  if (vh.vertices.empty()) return;
  float lowest = vh.vertices.front().position.y, highest = lowest;
  for (auto& v : vh.vertices) {
    lowest = std::min(lowest, v.position.y);
    highest = std::max(highest, v.position.y);
  }
  const auto top = Bytes(topColor), bottom = Bytes(bottomColor);
  const float span = highest - lowest;
  for (auto& v : vh.vertices) {
    // A flat mesh is all top colour, as a clamp of 0/0 would not be defined.
    const float t = span > 0 ? std::clamp((v.position.y - lowest) / span, 0.0f, 1.0f) : 1.0f;
    std::array<float, 4> ch{};
    for (int i = 0; i < 4; ++i) {
      // The cast cuts off the fraction: from 0 to 255, halfway up is 127.
      const auto byte = uint8_t(float(bottom[i]) + float(top[i] - bottom[i]) * t);
      ch[i] = float(byte) / 255.0f;
    }
    v.color = {ch[0], ch[1], ch[2], ch[3]};
  }
}

// Both colours go in with all their channels, so a change to either one alters the state that is
// hashed.
void Gradient::HashState(Kivra::LayoutHasher& h) const {
  h.Add(Kivra::Vec2(topColor.r, topColor.g));
  h.Add(Kivra::Vec2(topColor.b, topColor.a));
  h.Add(Kivra::Vec2(bottomColor.r, bottomColor.g));
  h.Add(Kivra::Vec2(bottomColor.b, bottomColor.a));
}

}  // namespace ZorvFramework
