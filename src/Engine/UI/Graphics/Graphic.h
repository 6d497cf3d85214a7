#pragma once
// Anything a canvas draws and hit-tests. A graphic makes its triangles only when
// what they depend on has changed (its rectangle, colour, picture, the fields of
// its class and of its mesh effects); otherwise the canvas reuses them.
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/AssetFields.h"
#include "Engine/UI/Graphics/VertexHelper.h"
#include "Engine/UI/Layout/LayoutController.h"

namespace Kivra {

class Canvas;

class Graphic : public Component {
  KIVRA_COMPONENT(Graphic, Component, color, raycastTarget, material, raycastPadding)
 public:
  Color color;
  // Takes pointer hits, also when fully transparent.
  bool raycastTarget = true;
  Material material;
  // Grows (negative) or shrinks the hit area: left, bottom, right, top.
  Vec4 raycastPadding{0};

  Canvas* canvas() const;
  // The triangles, made again only when something they depend on changed.
  const VertexHelper& mesh();
  virtual Texture* mainTexture() const { return nullptr; }

  // A colour that multiplies the graphic at draw time, faded over `duration`
  // seconds of real time (button transitions use it; it rebuilds nothing).
  void CrossFadeColor(Color target, float duration, bool useAlpha = true);
  Color tint() const;

  // Whether a point in the node's space hits; the rectangle test is done.
  virtual bool HitTest(Vec2 local) const { return true; }

  // The reference pixels per unit of the graphic's root canvas.
  float referencePixelsPerUnit() const;

  // Forces the next draw to make the triangles again.
  void SetVerticesDirty() { ++dirtySerial_; }

 protected:
  // Fills `vh` in the node's space; the default is a quad over the rectangle.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // Adds to the hash every field of the class that shapes the triangles.
  virtual void HashGeometry(LayoutHasher& h) const {}
  // Room for triangles made later, for a graphic built well before the frame
  // that first shows it.
  void ReserveMesh(size_t vertices, size_t indices, size_t parts) {
    mesh_.vertices.reserve(vertices);
    mesh_.indices.reserve(indices);
    mesh_.parts.reserve(parts);
    placed_.vertices.reserve(vertices);
  }

 private:
  friend class UISystem;
  friend struct CanvasWalker;
  uint64_t GeometryHash() const;
  // mesh() from the canvas walk, which already knows the canvas and whether
  // the node has mesh effects.
  // `settled`: the walk kept the graphic's subtree, so its rectangle is as
  // last computed.
  const VertexHelper& MeshInWalk(Canvas* canvas, float referencePixelsPerUnit, bool meshEffects,
                                 const RectTransform* rect, bool settled);
  struct WalkHint {
    Canvas* canvas = nullptr;
    float referencePixelsPerUnit = 100;
    bool meshEffects = true;
    const RectTransform* rect = nullptr;
    bool settled = false;
  };
  Rect CurrentRect() const;
  WalkHint walk_;
  // The triangles placed on the screen, kept until the mesh, the place, the
  // tint or the alpha they were made for changes.
  struct Placed {
    uint64_t mesh = 0;  // meshVersion_ they were made from; 0: none
    Mat4 world{1};
    Color tint;
    float alpha = 1;
    std::vector<Vertex> vertices;
    Vec2 lo{0}, hi{0};
    bool visible = false;
  };
  Placed placed_;
  uint64_t meshVersion_ = 0;  // bumped each time the triangles are made
  VertexHelper mesh_;
  uint64_t meshHash_ = 0;
  bool built_ = false;
  uint64_t dirtySerial_ = 0;
  // Tint fade.
  Color tintFrom_, tintTo_;
  double tintStart_ = 0;
  float tintDuration_ = 0;
};

// Changes a graphic's triangles after it made them: outlines, gradients,
// skews. Sits on the graphic's node.
class MeshEffect : public Component {
  KIVRA_COMPONENT(MeshEffect, Component)
 public:
  virtual void ModifyMesh(VertexHelper& vh) = 0;
  // Adds every field that changes what ModifyMesh does.
  virtual void HashState(LayoutHasher& h) const = 0;
};

}  // namespace Kivra
