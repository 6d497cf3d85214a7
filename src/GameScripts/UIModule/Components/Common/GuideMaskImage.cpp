/*
 * Builds the mask as one mesh: a frame of triangles around the target's bounding box, plus a fan
 * in each corner of the box that rounds the hole. CalcBounds turns the target and the own
 * rectangle into local corner points, and BuildMesh works from those stored points alone. The
 * bounds are taken on Awake and, with realtimeRefresh, again on each Update, so a moving target
 * needs that flag or a call to CalcBounds followed by a mesh refresh.
 */
#include "GameScripts/UIModule/Components/Common/GuideMaskImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/Scene/Node.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GuideMaskImage)

void GuideMaskImage::Sanitize() {
  Radius = std::max(Radius, 0.0f);
  TriangleNum = std::max(TriangleNum, 1);
}

void GuideMaskImage::OnFieldsLoaded() {
  Graphic::OnFieldsLoaded();
  Sanitize();
}

void GuideMaskImage::Awake() {
  Graphic::Awake();
  if (!outer_trans) outer_trans = Kivra::Ref<Kivra::RectTransform>(rectTransform());
  CalcBounds();
}

void GuideMaskImage::Update() {
  if (!realtimeRefresh) return;
  CalcBounds();
  SetVerticesDirty();
}

void GuideMaskImage::CalcBounds() {
  // Without a target all four stored corners, the outer ones included, keep their present values.
  if (!inner_trans) return;
  Kivra::Vec3 corners[4];
  inner_trans->GetWorldCorners(corners);
  // Starting from infinities, the first corner sets both ends. A rotated target yields its upright
  // bounding box in this node's space.
  Kivra::Vec2 lo{INFINITY}, hi{-INFINITY};
  for (const Kivra::Vec3& w : corners) {
    const Kivra::Vec3 p = node()->InverseTransformPoint(w);
    lo = Kivra::Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = Kivra::Vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
  }
  inner_rt = hi;
  inner_lb = lo;
  if (Kivra::RectTransform* own = rectTransform()) {
    const Kivra::Rect r = own->rect();
    outer_rt = {r.x + r.width, r.y + r.height};
    outer_lb = {r.x, r.y};
  }
}

// Adds the values that shape the mesh; a new field that BuildMesh reads for its shape belongs here
// too.
void GuideMaskImage::HashGeometry(Kivra::LayoutHasher& h) const {
  h.Add(Radius);
  h.Add(TriangleNum);
  h.Add(inner_rt);
  h.Add(inner_lb);
  h.Add(outer_rt);
  h.Add(outer_lb);
  h.Add(ShowHollowOut);
}

void GuideMaskImage::BuildMesh(Kivra::VertexHelper& vh) const {
  vh.Clear();
  const float width = std::abs(inner_lb.x - inner_rt.x);
  const float height = std::abs(inner_lb.y - inner_rt.y);
  const float divisor = std::max(Radius, 0.0f);
  // A hole 200 wide with Radius 10 gets corners of 20. Radius 1 would give 200 and is cut to 100,
  // and Radius 0 goes straight to half the width.
  float r = divisor > 0 ? width / divisor : width / 2;
  r = std::clamp(r, 0.0f, width / 2);
  const int fan = std::max(TriangleNum, 1);
  const Kivra::Color c = color;
  const Kivra::Vec2 lb = inner_lb, rt = inner_rt;

  auto add = [&](Kivra::Vec2 p) { return vh.AddVert({p.x, p.y, 0}, c, {0, 0}); };
  // The order matters to the index table below: 0 to 3 are the outer corners from bottom left
  // clockwise, 4 to 7 the hole's corners in the same order.
  add(outer_lb);
  add({outer_lb.x, outer_rt.y});
  add(outer_rt);
  add({outer_rt.x, outer_lb.y});
  add(lb);
  add({lb.x, rt.y});
  add(rt);
  add({rt.x, lb.y});
  if (!ShowHollowOut) {
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
    return;
  }
  static constexpr uint32_t kFrame[8][3] = {{0, 1, 4}, {1, 4, 5}, {1, 5, 2}, {2, 5, 6},
                                            {2, 6, 3}, {6, 3, 7}, {4, 7, 3}, {0, 4, 3}};
  for (const auto& t : kFrame) vh.AddTriangle(t[0], t[1], t[2]);

  // An empty hole has no extent to map: its fans take the middle of the texture.
  auto uv = [&](Kivra::Vec2 p) {
    return Kivra::Vec2(width > 0 ? p.x / width + 0.5f : 0.5f, height > 0 ? p.y / height + 0.5f : 0.5f);
  };
  auto fanVert = [&](Kivra::Vec2 p) { return vh.AddVert({p.x, p.y, 0}, c, uv(p)); };
  constexpr float pi = std::numbers::pi_v<float>;
  struct Corner {
    Kivra::Vec2 corner, centre, start;
    float angle;
  };
  const Corner corners[4] = {
      {lb, {lb.x + r, lb.y + r}, {lb.x, lb.y + r}, pi},
      {{lb.x, rt.y}, {lb.x + r, rt.y - r}, {lb.x + r, rt.y}, pi / 2},
      {rt, {rt.x - r, rt.y - r}, {rt.x, rt.y - r}, 0},
      {{rt.x, lb.y}, {rt.x - r, lb.y + r}, {rt.x - r, lb.y}, 3 * pi / 2},
  };
  // Each fan pivots on the hole's square corner and follows a quarter circle, filling what lies
  // between the two. With 6 triangles the arc advances 15 degrees a step, and k.start is its point
  // at step 0.
  for (const Corner& k : corners) {
    const uint32_t first = fanVert(k.corner);
    fanVert(k.start);
    for (int i = 1; i <= fan; ++i) {
      const float a = k.angle + float(i) * (pi / 2) / float(fan);
      fanVert({k.centre.x + r * std::cos(a), k.centre.y + r * std::sin(a)});
      vh.AddTriangle(first, first + uint32_t(i), first + uint32_t(i) + 1);
    }
  }
}

}  // namespace MainGame
