#include "Engine/UI/Graphics/LineRenderer.h"

#include <cmath>

#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/AssetFields.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(LineRenderer)

namespace {

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Vec2 Normal(Vec2 d) {
  const float len = glm::length(d);
  return len > 1e-6f ? Vec2(-d.y, d.x) / len : Vec2(0, 0);
}

}  // namespace

void LineRenderer::Build(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) const {
  vertices.clear();
  indices.clear();
  std::vector<Vec2> pts;
  pts.reserve(positions.size() + 1);
  for (const Vec3& p : positions)
    if (pts.empty() || glm::length(Vec2(p) - pts.back()) > 1e-6f) pts.emplace_back(p);
  if (loop && pts.size() > 2) pts.push_back(pts.front());
  // A single point (or none) draws nothing.
  if (pts.size() < 2) return;

  // Where along the line each point lies, for the width and colour blends.
  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
  const float total = std::max(along.back(), 1e-6f);

  for (size_t i = 0; i < pts.size(); ++i) {
    // The join's offset bisects the two segments' normals, lengthened so the
    // strip keeps its width through the corner (capped at sharp turns).
    const Vec2 nIn = i > 0 ? Normal(pts[i] - pts[i - 1]) : Normal(pts[1] - pts[0]);
    const Vec2 nOut = i + 1 < pts.size() ? Normal(pts[i + 1] - pts[i]) : nIn;
    Vec2 n = nIn + nOut;
    const float len = glm::length(n);
    n = len > 1e-6f ? n / len : nIn;
    const float cosHalf = std::max(glm::dot(n, nIn), 0.25f);
    const float t = along[i] / total;
    const float half = (startWidth + (endWidth - startWidth) * t) / 2 / cosHalf;
    const uint32_t rgba = Mix(startColor, endColor, t).ToRgba8();
    vertices.push_back(Vertex::Make(pts[i] + n * half, {t, 1}, rgba));
    vertices.push_back(Vertex::Make(pts[i] - n * half, {t, 0}, rgba));
    if (i > 0) {
      const auto a = uint32_t(2 * i - 2);
      indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }

  // Rounded ends: a fan of half a circle at each end.
  if (numCapVertices <= 0 || (loop && positions.size() > 2)) return;
  auto cap = [&](Vec2 centre, Vec2 dir, float width, const Color& colour) {
    const auto first = uint32_t(vertices.size());
    const uint32_t rgba = colour.ToRgba8();
    vertices.push_back(Vertex::Make(centre, {0.5f, 0.5f}, rgba));
    const Vec2 n = Normal(dir);
    const int steps = numCapVertices + 1;
    for (int k = 0; k <= steps; ++k) {
      const float a = float(M_PI) * float(k) / float(steps);
      // From one side of the line round the end to the other.
      const Vec2 offset = (n * std::cos(a) + glm::normalize(dir) * std::sin(a)) * (width / 2);
      vertices.push_back(Vertex::Make(centre + offset, {0.5f, 0.5f}, rgba));
      if (k > 0) indices.insert(indices.end(), {first, first + uint32_t(k), first + uint32_t(k) + 1});
    }
  };
  cap(pts.back(), pts.back() - pts[pts.size() - 2], endWidth, endColor);
  cap(pts.front(), pts.front() - pts[1], startWidth, startColor);
}

bool LineRenderer::Triangles(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, DrawState& state) {
  state = DrawState(nullptr, material);
  Build(vertices, indices);
  if (indices.empty()) return true;
  // From the node's (or the scene's) space to the canvases' screen pixels, as
  // the canvas walk places the root canvas.
  Node* top = nullptr;
  for (Node* n = node(); n; n = n->parent())
    if (n->GetComponent<Canvas>()) top = n;
  Mat4 place = useWorldSpace ? Mat4(1) : node()->localToWorld();
  if (top && top->parent()) place = glm::inverse(top->parent()->localToWorld()) * place;
  for (Vertex& v : vertices) v.position = Vec2(place * Vec4(v.position, 0, 1));
  return true;
}

void LineRenderer::Draw(DrawList& list) {
  DrawState state;
  Triangles(vertices_, indices_, state);
  list.Draw(state, vertices_, indices_);
}

}  // namespace Kivra
