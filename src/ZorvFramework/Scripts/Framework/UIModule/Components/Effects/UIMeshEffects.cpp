/*
 * Rewrites UI meshes and fades siblings by their order. UIMeshModify pins a quad to four given
 * corners, and TestMeshEffect cuts a quad into a grid; both read the mesh as a triangle stream
 * into a pooled list that they hand back afterwards. AlphaGradient touches no mesh and only sets
 * its target's alpha each frame.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UIMeshEffects.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(UIMeshModify)
KIVRA_REGISTER_COMPONENT(TestMeshEffect)
KIVRA_REGISTER_COMPONENT(AlphaGradient)

using Kivra::MeshVertex;
using Kivra::Vec2;
using Kivra::Vec3;

void UIMeshModify::ModifyMesh(Kivra::VertexHelper& vh) {
  // With fewer than four corners the mesh stays as the graphic built it.
  if (m_BindPos.size() < 4) return;
  std::vector<MeshVertex> stream = ListPool<MeshVertex>::Allocate();
  vh.GetTriangleStream(stream);
  // Triangles 0-1-2 and 2-3-0: entries 0, 1, 2 and 4 are the four corners.
  if (stream.size() >= 5) {
    const Vec2 uv[4] = {stream[0].uv, stream[1].uv, stream[2].uv, stream[4].uv};
    const bool hadPart = !vh.parts.empty();
    // Copied before Clear, so that the texture and material can be given to the new quad, whose
    // two triangles use 6 indices.
    const Kivra::MeshPart part = hadPart ? vh.parts.front() : Kivra::MeshPart{};
    vh.Clear();
    for (int i = 0; i < 4; ++i) vh.AddVert(m_BindPos[size_t(i)], Kivra::Color::White(), uv[i]);
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(0, 2, 3);
    if (hadPart) vh.parts.push_back({part.texture, part.material, 0, 6});
  }
  ListPool<MeshVertex>::Recycle(std::move(stream));
}

// The count and all three coordinates of each corner go in, so moving a corner changes the hash.
void UIMeshModify::HashState(Kivra::LayoutHasher& h) const {
  h.Add(int(m_BindPos.size()));
  for (auto& p : m_BindPos) {
    h.Add(Vec2(p.x, p.y));
    h.Add(Vec2(p.z, 0));
  }
}

void TestMeshEffect::Awake() {
  if (!m_Image) m_Image = GetComponent<Kivra::UIImage>();
}

void TestMeshEffect::Update() {
  // Marks the image dirty every frame, so its mesh is built again and the effect runs anew.
  if (m_Image) m_Image->SetVerticesDirty();
}

void TestMeshEffect::OnDestroy() {
  // The list was taken from the pool by BuildVertexList and is kept between builds, so it goes
  // back only here.
  ListPool<MeshVertex>::Recycle(std::move(m_VertexList));
  m_VertexList = {};
}

void TestMeshEffect::ModifyMesh(Kivra::VertexHelper& vh) {
  apex = {0, Y, 0};
  std::vector<MeshVertex> stream = ListPool<MeshVertex>::Allocate();
  vh.GetTriangleStream(stream);
  BuildVertexList(stream);
  ListPool<MeshVertex>::Recycle(std::move(stream));
  // An empty list replaces the mesh too, so an unusable grid leaves nothing to draw.
  vh.SetTriangleStream(m_VertexList);
}

void TestMeshEffect::HashState(Kivra::LayoutHasher& h) const {
  h.Add(Vec2(float(m_CountX), float(m_CountY)));
  h.Add(Vec2(Y, theta));
}

void TestMeshEffect::BuildVertexList(const std::vector<MeshVertex>& raw) {
  // No capacity means that no list has been taken from the pool yet.
  if (m_VertexList.capacity() == 0) m_VertexList = ListPool<MeshVertex>::Allocate();
  m_VertexList.clear();
  // A grid of fewer than one cell has nothing to divide by.
  if (raw.size() < 4 || m_CountX < 1 || m_CountY < 1) return;
  // The first three entries are read as the lower left, upper left and upper right corners. A
  // width of 100 with m_CountX 4 makes cells 25 wide.
  const Vec3 p0 = raw[0].position, p1 = raw[1].position, p2 = raw[2].position;
  const float dx = (p2.x - p1.x) / float(m_CountX), dy = (p1.y - p0.y) / float(m_CountY);
  // Texture coordinates run over the sprite's own part of its texture
  // (lower left to upper right corner), which is all of it for a plain one.
  const Vec2 uvMin = raw[0].uv, uvMax = raw[2].uv;
  auto U = [&](float t) { return uvMin.x + (uvMax.x - uvMin.x) * t; };
  auto V = [&](float t) { return uvMin.y + (uvMax.y - uvMin.y) * t; };
  auto vert = [](float x, float y, float u, float v) {
    return MeshVertex{{x, y, 0}, Kivra::Color::White(), {u, v}, 0};
  };
  for (int j = 0; j < m_CountY; ++j)
    for (int i = 0; i < m_CountX; ++i) {
      const float x0 = p0.x + dx * float(i), x1 = p0.x + dx * float(i + 1);
      const float y0 = p0.y + dy * float(j), y1 = p0.y + dy * float(j + 1);
      const float u0 = U(float(i) / float(m_CountX)), u1 = U(float(i + 1) / float(m_CountX));
      const float v0 = V(float(j) / float(m_CountY)), v1 = V(float(j + 1) / float(m_CountY));
      // Six entries per cell, as a stream shares no vertices: two triangles that meet along the
      // diagonal from lower left to upper right. A 4 by 2 grid gives 48.
      m_VertexList.push_back(vert(x0, y0, u0, v0));
      m_VertexList.push_back(vert(x0, y1, u0, v1));
      m_VertexList.push_back(vert(x1, y1, u1, v1));
      m_VertexList.push_back(vert(x1, y1, u1, v1));
      m_VertexList.push_back(vert(x1, y0, u1, v0));
      m_VertexList.push_back(vert(x0, y0, u0, v0));
    }
}

// Rolls a flat point onto a cone with its tip at apex: R is the distance to the tip, r the cone's
// radius there and b the angle around it. theta is in radians. R and sin(theta) are divisors and
// must not be zero, and apex is set by ModifyMesh.
Vec3 TestMeshEffect::CurlTurn(Vec3 p) const {
  const float R = std::sqrt(p.x * p.x + (p.y - apex.y) * (p.y - apex.y));
  const float b = std::asin(p.x / R) / std::sin(theta);
  const float r = R * std::sin(theta);
  return {r * std::sin(b), apex.y + R - std::sin(theta) * r * (1 - std::cos(b)),
          std::cos(theta) * r * (1 - std::cos(b))};
}

void AlphaGradient::Awake() {
  if (!m_Target) m_Target = GetComponent<Kivra::Graphic>();
}

void AlphaGradient::Update() {
  Kivra::Node* parent = node()->parent();
  if (!m_Target || !parent) return;
  const float n = float(parent->childCount());
  const float k = float(node()->siblingIndex());
  // n is at least 1, as this node is itself a child. With 4 siblings and m_MaxStep 0.1, the alphas
  // run from 0.6 for the first to 0.9 for the last.
  const float step = std::min(m_MaxStep, 1 / n);
  Kivra::Color c = m_Target->color;
  // The floor of 0.2 keeps the first of many siblings visible, where the formula would reach 0.
  c.a = std::clamp(1 - step * (n - k), 0.2f, 1.0f);
  m_Target->color = c;
}

}  // namespace ZorvFramework
