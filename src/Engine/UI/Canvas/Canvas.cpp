/*
 * Finds the canvas that governs a node, derives its sorting and scale, and fits root canvases to
 * the screen. Lookups climb the parent links afresh through Of, so enabling or reparenting a
 * canvas shows in the next call. Scale comes from the root canvas, sorting from the nearest
 * override.
 */
#include "Engine/UI/Canvas/Canvas.h"

#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/CanvasScaler.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Canvas)

Canvas* Canvas::Of(const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (auto* c = n->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

// Starts above its own node; otherwise a canvas would find itself and rootCanvas would never stop
// climbing.
Canvas* Canvas::parentCanvas() const { return node() ? Of(node()->parent()) : nullptr; }

const Camera* Canvas::filmingCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay || !worldCamera) return nullptr;
  const Camera* c = worldCamera.Get();
  return c->isActiveAndEnabled() && c->FilmsOwnPass() ? c : nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return const_cast<Canvas*>(c);
}

const Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  // A plain canvas inside an override of order 5 under a root of order 0 sorts at 5.
  while (!c->overrideSorting) {
    Canvas* p = c->parentCanvas();
    if (!p) break;
    c = p;
  }
  return c;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return 1;
  auto* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1;
  auto* ui = UISystem::TryGet();
  return scaler->ScaleFor(ui ? ui->screenSize() : Vec2(1080, 1920));
}

float Canvas::referencePixelsPerUnit() const {
  auto* scaler = rootCanvas()->GetComponent<CanvasScaler>();
  // Unlike scaleFactor, this also reads a disabled scaler.
  return scaler ? scaler->referencePixelsPerUnit : 100;
}

float Canvas::WorldUnitOf(const Node* node) {
  const Canvas* canvas = Of(node);
  return canvas ? canvas->worldUnit() : 100;
}

void Canvas::FitScreen() {
  if (!node() || renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) rt = node()->AddComponent<RectTransform>();
  const Vec2 screen = UISystem::Get().screenSize();
  const float s = scaleFactor();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // With a 1080x1920 screen and s = 0.5, the size is 2160x3840, which the node's scale brings back
  // to 1080x1920. The position stays undivided, as a node's own scale does not affect it.
  rt->SetSizeDelta(screen / s);
  rt->SetAnchoredPosition(screen * 0.5f);
  if (node()->localScale() != Vec3(s, s, 1)) node()->SetLocalScale({s, s, 1});
  if (node()->localRotation() != Quat(1, 0, 0, 0)) node()->SetLocalRotation(Quat(1, 0, 0, 0));
}

void Canvas::OnEnable() {
  // FitScreen and the layout need the rectangle, so it comes before registration.
  if (!rectTransform()) node()->AddComponent<RectTransform>();
  UISystem::Get().Add(this);
  FitScreen();
}

void Canvas::OnDisable() {
  if (auto* ui = UISystem::TryGet()) ui->Remove(this);
}

}  // namespace Kivra
