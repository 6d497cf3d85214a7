/*
 * Draws an arc through a line renderer on the component's own node. Init finds or adds the
 * renderer, sets its look and empties it; UpdateProgress then replaces its points with those of
 * ArcPoints. Init has to come first, since UpdateProgress does nothing without a renderer.
 */
#include "GameScripts/UIModule/Components/Widgets/CircleProgress.h"

#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/AssetFields.h"
#include "Engine/UI/Graphics/LineRenderer.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(CircleProgress)

namespace {

// Screen pixels per unit of the node's own space, as the line is drawn.
float PixelsPerUnit(const Kivra::Node* node) {
  const Kivra::Node* top = nullptr;
  for (const Kivra::Node* n = node; n; n = n->parent())
    if (n->GetComponent<Kivra::Canvas>()) top = n;
  Kivra::Mat4 place = node->localToWorld();
  // Takes out whatever lies above the outermost canvas but keeps that canvas's own scale.
  if (top && top->parent()) place = glm::inverse(top->parent()->localToWorld()) * place;
  return glm::length(Kivra::Vec3(place[0]));
}

}  // namespace

void CircleProgress::Init(int sort) {
  _sort = sort;
  if (!_renderer) {
    Kivra::LineRenderer* line = node()->GetComponent<Kivra::LineRenderer>();
    _renderer = line ? line : node()->AddComponent<Kivra::LineRenderer>();
  }
  Kivra::LineRenderer* line = _renderer.Get();
  const float perUnit = PixelsPerUnit(node());
  // At 0.5 pixels per unit a width of 24 becomes 48 units. A scale near zero would blow the result
  // up, so the width is then used as it is.
  const float lineWidth = perUnit > 1e-6f ? width / perUnit : width;
  line->material = material;
  line->startColor = line->endColor = color;
  line->startWidth = line->endWidth = lineWidth;
  line->useWorldSpace = false;
  line->numCapVertices = 10;
  if (const Kivra::Canvas* canvas = node()->GetComponentInParent<Kivra::Canvas>())
    line->sortingLayer = canvas->effectiveSortingLayer();
  line->sortingOrderValue = _sort + 5;
  line->positions.clear();
}

std::vector<Kivra::Vec3> CircleProgress::ArcPoints(float amount, float radius, int segments) {
  // Rounding up keeps each piece no longer than a full circle's: 0.51 of 60 segments gives 31
  // pieces of about 5.92 degrees, and the last one ends at the amount itself.
  const int n = int(std::ceil(float(segments) * amount));
  // Zero or less leaves the top point alone.
  if (n <= 0) return {Kivra::Vec3(0, radius, 0)};
  std::vector<Kivra::Vec3> points;
  points.reserve(size_t(n) + 1);
  const float step = 360.0f * amount / float(n);
  for (int k = 0; k <= n; ++k) {
    const float a = glm::radians(90.0f - float(k) * step);
    points.emplace_back(radius * std::cos(a), radius * std::sin(a), 0);
  }
  return points;
}

void CircleProgress::UpdateProgress(float amount) {
  if (_renderer) _renderer->SetPositions(ArcPoints(amount, radius, segments));
}

}  // namespace MainGame
