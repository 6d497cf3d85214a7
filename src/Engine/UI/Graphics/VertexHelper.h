#pragma once
// The triangle stream a graphic makes, in its node's space, before mesh
// effects change it and the canvas batches it.
#include <cstdint>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"
#include "Engine/Render/Material.h"

namespace Kivra {

struct MeshVertex {
  Vec3 position;
  Color color;
  Vec2 uv;
  uint32_t data = 0;  // distance-field text: edge and softness (see Vertex)
};

// A run of triangles drawn with one texture and material.
struct MeshPart {
  Texture* texture = nullptr;
  Material material;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class VertexHelper {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshPart> parts;

  void Clear() {
    vertices.clear();
    indices.clear();
    parts.clear();
  }
  int vertexCount() const { return int(vertices.size()); }
  uint32_t AddVert(Vec3 p, Color c, Vec2 uv) {
    vertices.push_back({p, c, uv});
    return uint32_t(vertices.size() - 1);
  }
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  // Corners in order lower left, upper left, upper right, lower right.
  void AddQuad(Vec2 min, Vec2 max, Color c, Vec2 uvMin, Vec2 uvMax) {
    uint32_t i = AddVert({min.x, min.y, 0}, c, uvMin);
    AddVert({min.x, max.y, 0}, c, {uvMin.x, uvMax.y});
    AddVert({max.x, max.y, 0}, c, uvMax);
    AddVert({max.x, min.y, 0}, c, {uvMax.x, uvMin.y});
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i + 2, i + 3, i);
  }
  // Starts a run of triangles with another texture; until the first call the
  // graphic's own texture is used for all of them.
  void BeginPart(Texture* texture, const Material& material) {
    if (!parts.empty() && parts.back().texture == texture && parts.back().material == material) return;
    CloseParts();
    parts.push_back({texture, material, uint32_t(indices.size()), 0});
  }
  void CloseParts() {
    if (!parts.empty()) parts.back().indexCount = uint32_t(indices.size()) - parts.back().firstIndex;
  }

  // The triangles as a flat list, three vertices each, in index order: the
  // form effects that move or split corners work on.
  void GetTriangleStream(std::vector<MeshVertex>& out) const {
    out.clear();
    out.reserve(indices.size());
    for (uint32_t i : indices) out.push_back(vertices[i]);
  }
  // Replaces the mesh by a flat triangle list. The runs of texture collapse
  // into the first one, which then covers every triangle.
  void SetTriangleStream(const std::vector<MeshVertex>& stream) {
    const bool hadPart = !parts.empty();
    const MeshPart first = hadPart ? parts.front() : MeshPart{};
    Clear();
    vertices = stream;
    indices.resize(stream.size() - stream.size() % 3);
    for (uint32_t i = 0; i < uint32_t(indices.size()); ++i) indices[i] = i;
    if (hadPart) parts.push_back({first.texture, first.material, 0, uint32_t(indices.size())});
  }
};

}  // namespace Kivra
