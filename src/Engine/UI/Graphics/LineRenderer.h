#pragma once
// A polyline of a set width drawn among the UI: a strip of quads along its
// points, its width and colour blended from start to end, with rounded caps
// when asked. Like particles, it draws where its sorting layer and order put
// it among the canvases. Points are in the node's space, or the scene's when
// `useWorldSpace` is set; widths are in the same units.
//
//   line->positions = {{0, 100, 0}, {70, 70, 0}, {100, 0, 0}};
//   line->startWidth = line->endWidth = 12;
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/UIDrawList.h"

namespace Kivra {

class LineRenderer final : public Component, public SortedDrawable {
  KIVRA_COMPONENT(LineRenderer, Component, positions, useWorldSpace, loop, startWidth, endWidth, startColor, endColor,
                  numCapVertices, material, sortingLayer, sortingOrderValue)
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point to the first
  float startWidth = 1, endWidth = 1;
  Color startColor, endColor;
  int numCapVertices = 0;  // vertices of each rounded end; 0: square ends
  Material material;
  std::string sortingLayer = "Default";
  int sortingOrderValue = 0;

  int positionCount() const { return int(positions.size()); }
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

  const std::string& sortingLayerName() const override { return sortingLayer; }
  int sortingOrder() const override { return sortingOrderValue; }
  void Draw(DrawList& list) override;
  bool Triangles(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, DrawState& state) override;

  // The triangles of the line, in the space of the points, for tests and for
  // drawing: the strip along the points, then the caps.
  void Build(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) const;

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace Kivra
