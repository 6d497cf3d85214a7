/*
 * Makes the triangles of the two picture graphics and works out the size a sprite prefers.
 * UIImage::OnPopulateMesh takes the node's rectangle, fits it to the sprite's aspect where asked,
 * and passes it to the builder for the image type, which appends quads or a fan. Sliced and Tiled
 * fall back to Simple where they cannot do their own work. A field that a builder reads must also
 * be in HashGeometry, or Graphic::mesh() keeps the old triangles.
 */
#include "Engine/UI/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace Kivra {

// Templates know it as "Image"; in code the name is taken by the renderer's
// pixel buffer.
const ComponentType& UIImage::StaticType() {
  static const ComponentType type{"Image",
                                  &Graphic::StaticType(),
                                  []() -> Own<Component> { return Make<UIImage>(); },
                                  &UIImage::KivraFields(),
                                  0,
                                  detail::OverriddenCallbacks<UIImage, Graphic>()};
  return type;
}
const FieldTable& UIImage::KivraFields() {
  static const FieldTable table(
      &Graphic::KivraFields(),
      {KIVRA_FIELD_AS(UIImage, sprite, "sprite"), KIVRA_FIELD_AS(UIImage, type, "imageType"),
       KIVRA_FIELD_AS(UIImage, preserveAspect, "preserveAspect"), KIVRA_FIELD_AS(UIImage, fillCenter, "fillCenter"),
       KIVRA_FIELD_AS(UIImage, fillMethod, "fillMethod"), KIVRA_FIELD_AS(UIImage, fillAmount, "fillAmount"),
       KIVRA_FIELD_AS(UIImage, fillClockwise, "fillClockwise"), KIVRA_FIELD_AS(UIImage, fillOrigin, "fillOrigin"),
       KIVRA_FIELD_AS(UIImage, pixelsPerUnitMultiplier, "pixelsPerUnitMultiplier")});
  return table;
}
// Runs during static initialisation; the type and its field table are function-local statics, so
// they are built by this first use.
[[maybe_unused]] static const bool kImageRegistered = (detail::RegisterComponentType(UIImage::StaticType()), true);
KIVRA_REGISTER_COMPONENT(RawImage)

namespace {
Rect RectOf(const Component& c) { return c.rectTransform() ? c.rectTransform()->rect() : Rect{}; }

// Texture coordinates for a point of `r` when the whole sprite spans it.
Vec2 UvAt(Rect r, const Sprite& s, Vec2 p) {
  float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return s.UvAt({u, v});
}
}  // namespace

// With a reference of 50 this is 2, so a sprite 200 pixels wide prefers 100 units. A reference of
// zero or less gives 1, which keeps the callers' divisions defined.
float UIImage::pixelsPerUnit() const {
  const float ref = referencePixelsPerUnit();
  const float ppu = 100;
  return ref > 0 ? ppu / ref : 1;
}

float UIImage::preferredWidth() const {
  if (!sprite) return 0;
  // These types need room for their two borders only, as the middle can shrink to nothing: borders
  // of 20 and 30 with a multiplier of 2 and one pixel per unit ask for 25.
  if (type == ImageType::Sliced || type == ImageType::Tiled)
    return (sprite.border.x + sprite.border.z) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
  return sprite.size.x / pixelsPerUnit();
}

float UIImage::preferredHeight() const {
  if (!sprite) return 0;
  if (type == ImageType::Sliced || type == ImageType::Tiled)
    return (sprite.border.y + sprite.border.w) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
  return sprite.size.y / pixelsPerUnit();
}

void UIImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // The anchors are brought together first, so that the size delta stands for the whole size and
  // not for an addition to the anchors' span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(sprite.size / pixelsPerUnit());
}

void UIImage::HashGeometry(LayoutHasher& h) const {
  h.Add(uint64_t(reinterpret_cast<uintptr_t>(sprite.texture.Get())));
  h.Add(sprite.uvMin);
  h.Add(sprite.uvMax);
  h.Add(sprite.size);
  h.Add(Vec2(sprite.border.x, sprite.border.y));
  h.Add(Vec2(sprite.border.z, sprite.border.w));
  h.Add(int(type));
  h.Add(preserveAspect);
  h.Add(fillCenter);
  h.Add(int(fillMethod));
  h.Add(fillAmount);
  h.Add(fillClockwise);
  h.Add(fillOrigin);
  h.Add(pixelsPerUnitMultiplier);
  // Comes from the root canvas, not from a field here: a change of its reference must resize
  // borders and tiles too.
  h.Add(pixelsPerUnit());
}

void UIImage::OnPopulateMesh(VertexHelper& vh) {
  Rect r = RectOf(*this);
  if (preserveAspect && sprite && sprite.size.y > 0 && (type == ImageType::Simple || type == ImageType::Filled) &&
      r.width > 0 && r.height > 0) {
    // Shrink one side to the sprite's aspect, keeping the pivot's place.
    const float aspect = sprite.size.x / sprite.size.y;
    const Vec2 pivot = rectTransform()->pivot();
    // A square sprite in a 200 by 100 rectangle becomes 100 wide; a pivot of 0.5 moves the left
    // edge by 50, a pivot of 0 leaves it in place.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      float hgt = r.width / aspect;
      r.y += (r.height - hgt) * pivot.y;
      r.height = hgt;
    }
  }
  switch (type) {
    case ImageType::Simple:
      Simple(vh, r);
      break;
    case ImageType::Sliced:
      Sliced(vh, r);
      break;
    case ImageType::Tiled:
      Tiled(vh, r);
      break;
    case ImageType::Filled:
      Filled(vh, r);
      break;
  }
}

void UIImage::Simple(VertexHelper& vh, Rect r) const {
  vh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, color, sprite.UvAt({0, 0}), sprite.UvAt({1, 1}));
}

void UIImage::Sliced(VertexHelper& vh, Rect r) const {
  if (!sprite || sprite.border == Vec4(0)) return Simple(vh, r);
  const float scale = 1.0f / (pixelsPerUnit() * pixelsPerUnitMultiplier);
  Vec4 b = sprite.border * scale;  // left, bottom, right, top in canvas units
  // Borders wider than the rectangle shrink together.
  if (b.x + b.z > r.width && b.x + b.z > 0) {
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5; the middle column is left
    // without width and is skipped below.
    float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0) {
    float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const Vec2 size = glm::max(sprite.size, Vec2(1));
  const float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
  const float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
  // Fractions of the sprite at the slice lines.
  const float us[4] = {0, sprite.border.x / size.x, 1 - sprite.border.z / size.x, 1};
  // Taken from the unscaled borders, so a squeezed border still shows its whole picture: 16 of 64
  // pixels is 0.25 at any drawn size.
  const float vs[4] = {0, sprite.border.y / size.y, 1 - sprite.border.w / size.y, 1};
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color, sprite.UvAt({us[x], vs[y]}),
                 sprite.UvAt({us[x + 1], vs[y + 1]}));
    }
}

void UIImage::Tiled(VertexHelper& vh, Rect r) const {
  if (!sprite) return Simple(vh, r);
  const float scale = 1.0f / (pixelsPerUnit() * pixelsPerUnitMultiplier);
  const Vec2 tile = sprite.size * scale;
  // A tile without size would never advance the loops below.
  if (tile.x <= 0 || tile.y <= 0) return;
  // Too many tiles would be a mistake in the template: draw it stretched.
  if (r.width / tile.x * r.height / tile.y > 4096) return Simple(vh, r);
  // The small margin keeps rounding from adding a sliver of a tile at the far edge.
  for (float y = r.y; y < r.yMax() - 1e-3f; y += tile.y)
    for (float x = r.x; x < r.xMax() - 1e-3f; x += tile.x) {
      Vec2 max{std::min(x + tile.x, r.xMax()), std::min(y + tile.y, r.yMax())};
      // The last tile is cut, not squeezed: with tiles of 100 in a width of 250, the third covers
      // 50 and shows the left half of the sprite.
      Vec2 frac{(max.x - x) / tile.x, (max.y - y) / tile.y};
      vh.AddQuad({x, y}, max, color, sprite.UvAt({0, 0}), sprite.UvAt(frac));
    }
}

void UIImage::Filled(VertexHelper& vh, Rect r) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  const Sprite& uv = sprite;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect f = r;
    if (fillMethod == FillMethod::Horizontal) {
      f.width = r.width * amount;
      if (fillOrigin == 1) f.x = r.xMax() - f.width;
    } else {
      f.height = r.height * amount;
      if (fillOrigin == 1) f.y = r.yMax() - f.height;
    }
    // Coordinates are measured against the whole rectangle, so the fill uncovers the picture
    // instead of squeezing it.
    vh.AddQuad({f.x, f.y}, {f.xMax(), f.yMax()}, color, UvAt(r, uv, {f.x, f.y}), UvAt(r, uv, {f.xMax(), f.yMax()}));
    return;
  }
  // A fan from the centre over the part of the rectangle the sweep covers.
  constexpr float kPi = std::numbers::pi_v<float>;
  // Wraps any origin into 0 to 3, negative ones too: -1 becomes 3 and 5 becomes 1.
  const int o = ((fillOrigin % 4) + 4) % 4;
  Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  float start = 0, sweep = 0;  // radians, counter-clockwise positive
  const float dir = fillClockwise ? -1.0f : 1.0f;
  if (fillMethod == FillMethod::Radial360) {
    const float origins[4] = {-kPi / 2, kPi, kPi / 2, 0};  // bottom, left, top, right
    start = origins[o];
    sweep = dir * 2 * kPi * amount;
  } else if (fillMethod == FillMethod::Radial180) {
    const Vec2 edges[4] = {{centre.x, r.y}, {r.x, centre.y}, {centre.x, r.yMax()}, {r.xMax(), centre.y}};
    const float inward[4] = {kPi / 2, 0, -kPi / 2, kPi};
    centre = edges[o];
    // The sweep is centred on the inward direction, so it starts a quarter turn before it. From
    // the bottom edge, clockwise, that is pi: it starts at the left and passes over the top to the
    // right.
    start = inward[o] - dir * kPi / 2;
    sweep = dir * kPi * amount;
  } else {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    const float inward[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
    centre = corners[o];
    // Here an eighth of a turn before: from the lower left corner, clockwise, the sweep starts
    // straight up and ends along the bottom edge.
    start = inward[o] - dir * kPi / 4;
    sweep = dir * kPi / 2 * amount;
  }
  // Where a ray from the centre leaves the rectangle.
  auto boundary = [&](float a) {
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    // The nearest side wins. Slopes within 1e-6 count as none, because the sine of a float pi is
    // not quite zero: with the centre on the bottom edge, that trace of downward slope would end
    // the ray at the centre.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - centre.y) / d.y);
    return centre + d * std::max(t, 0.0f);
  };
  std::vector<std::pair<float, Vec2>> points;  // progress along the sweep, point
  points.emplace_back(0.0f, boundary(start));
  points.emplace_back(std::abs(sweep), boundary(start + sweep));
  const Vec2 rc[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  // Corners inside the sweep become points of the fan; without them a triangle would cut straight
  // across the corner.
  for (Vec2 c : rc) {
    Vec2 d = c - centre;
    // For a quarter fill the centre is itself a corner and has no direction.
    if (glm::length(d) < 1e-4f) continue;
    float a = std::atan2(d.y, d.x);
    // Adding 4 pi keeps the value positive before the wrap. In a square filled clockwise from the
    // bottom, the upper left corner gives -5/4 pi, which becomes 3/4 pi, after the lower left one
    // at 1/4 pi.
    float progress = std::fmod((a - start) * dir + 4 * kPi, 2 * kPi);
    if (progress > 0 && progress < std::abs(sweep)) points.emplace_back(progress, c);
  }
  // The fan needs its points in sweep order. A full circle has up to six, its two ends and four
  // corners, hence five triangles.
  std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
  const uint32_t c0 = vh.AddVert(Vec3(centre, 0), color, UvAt(r, uv, centre));
  uint32_t prev = vh.AddVert(Vec3(points[0].second, 0), color, UvAt(r, uv, points[0].second));
  for (size_t i = 1; i < points.size(); ++i) {
    uint32_t cur = vh.AddVert(Vec3(points[i].second, 0), color, UvAt(r, uv, points[i].second));
    vh.AddTriangle(c0, prev, cur);
    prev = cur;
  }
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !texture) return;
  rt->SetAnchorMax(rt->anchorMin());
  // The size of the part shown: a texture 512 wide with a uvRect width of 0.5 gives 256.
  rt->SetSizeDelta({float(texture->width()) * uvRect.width, float(texture->height()) * uvRect.height});
}

void RawImage::HashGeometry(LayoutHasher& h) const {
  h.Add(uint64_t(reinterpret_cast<uintptr_t>(texture.Get())));
  h.Add(Vec2(uvRect.x, uvRect.y));
  h.Add(Vec2(uvRect.width, uvRect.height));
}

// A uvRect with y 0 and height 0.25 puts v = 1 at the bottom edge and 0.75 at the top, the lowest
// quarter of the picture.
void RawImage::OnPopulateMesh(VertexHelper& vh) {
  Rect r = RectOf(*this);
  // Texture rows run from the top: flip so that uvRect counts from the bottom.
  vh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, color, {uvRect.x, 1 - uvRect.y}, {uvRect.xMax(), 1 - uvRect.yMax()});
}

}  // namespace Kivra
