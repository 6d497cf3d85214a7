/*
 * Keeps a graphic's triangles between frames and decides when to make them again. mesh() compares
 * a hash of the inputs with the one it last built from; on a difference it runs OnPopulateMesh,
 * then the active mesh effects in component order. The canvas walk enters through MeshInWalk,
 * which fills walk_ for that one call, while other callers look the canvas and rectangle up from
 * the node. The tint fade stays outside the hash, so fading rebuilds nothing.
 */
#include "Engine/UI/Graphics/Graphic.h"

#include <algorithm>

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/ComponentRoles.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_ABSTRACT(Graphic)
KIVRA_REGISTER_ABSTRACT(MeshEffect)

Canvas* Graphic::canvas() const { return walk_.canvas ? walk_.canvas : Canvas::Of(node()); }

float Graphic::referencePixelsPerUnit() const {
  if (walk_.canvas) return walk_.referencePixelsPerUnit;
  Canvas* c = Canvas::Of(node());
  return c ? c->referencePixelsPerUnit() : 100;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  vh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, color, {0, 0}, {1, 1});
}

Rect Graphic::CurrentRect() const {
  if (walk_.rect) return walk_.settled ? walk_.rect->settledRect() : walk_.rect->rect();
  return rectTransform() ? rectTransform()->rect() : Rect{};
}

uint64_t Graphic::GeometryHash() const {
  LayoutHasher h;
  const Rect r = CurrentRect();
  h.Add(Vec2(r.x, r.y));
  h.Add(Vec2(r.width, r.height));
  h.Add(Vec2(color.r, color.g));
  h.Add(Vec2(color.b, color.a));
  h.Add(int(material.kind));
  h.Add(Vec2(material.params.x, material.params.y));
  h.Add(Vec2(material.params.z, material.params.w));
  h.Add(Vec2(material.clip.x, material.clip.y));
  h.Add(Vec2(material.clip.z, material.clip.w));
  h.Add(uint64_t(reinterpret_cast<uintptr_t>(material.map.Get())));
  h.Add(dirtySerial_);
  HashGeometry(h);
  // The hint defaults to true, so outside a walk the components are searched; the walk can pass
  // false to spare the search.
  if (walk_.meshEffects)
    for (auto& c : node()->components())
      if (c && (RolesOf(*c) & kRoleMeshEffect) && c->isActiveAndEnabled()) {
        auto* e = static_cast<MeshEffect*>(c.Get());
        h.Add(e->InstanceId());
        e->HashState(h);
      }
  return h.h;
}

const VertexHelper& Graphic::MeshInWalk(Canvas* canvas, float referencePixelsPerUnit, bool meshEffects,
                                        const RectTransform* rect, bool settled) {
  walk_ = {canvas, referencePixelsPerUnit, meshEffects, rect, settled};
  // Clears the hint once mesh() is done, so that a later call from outside the walk does not use
  // its pointers.
  struct Leave {
    WalkHint& hint;
    ~Leave() { hint = {}; }
  } leave{walk_};
  return mesh();
}

const VertexHelper& Graphic::mesh() {
  const uint64_t h = GeometryHash();
  if (built_ && h == meshHash_) return mesh_;
  mesh_.Clear();
  OnPopulateMesh(mesh_);
  mesh_.CloseParts();
  // By index and uncopied: an effect that adds a component leaves the walk sound.
  const auto& components = node()->components();
  for (size_t i = 0; i < components.size(); ++i)
    if (Component* c = components[i].Get(); c && (RolesOf(*c) & kRoleMeshEffect) && c->isActiveAndEnabled()) {
      static_cast<MeshEffect*>(c)->ModifyMesh(mesh_);
      mesh_.CloseParts();
    }
  // The hash from before the build is stored: if an effect changes a hashed field while building,
  // the next call sees a difference and builds again.
  meshHash_ = h;
  built_ = true;
  ++meshVersion_;
  if (auto* ui = UISystem::TryGet()) ++ui->stats.meshRebuilds;
  return mesh_;
}

void Graphic::CrossFadeColor(Color target, float duration, bool useAlpha) {
  if (!useAlpha) target.a = tint().a;
  // Read before the fields below change, because tint() works from them. A fade from 1 to 0 over 2
  // seconds, interrupted after 0.5, goes on from 0.75.
  tintFrom_ = tint();
  tintTo_ = target;
  tintStart_ = Clock::Current().unscaledTimeExact();
  tintDuration_ = std::max(duration, 0.0f);
}

Color Graphic::tint() const {
  if (tintDuration_ <= 0) return tintTo_;
  float t = float((Clock::Current().unscaledTimeExact() - tintStart_) / tintDuration_);
  t = std::clamp(t, 0.0f, 1.0f);
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(tintFrom_.r, tintTo_.r), mix(tintFrom_.g, tintTo_.g), mix(tintFrom_.b, tintTo_.b),
          mix(tintFrom_.a, tintTo_.a)};
}

}  // namespace Kivra
