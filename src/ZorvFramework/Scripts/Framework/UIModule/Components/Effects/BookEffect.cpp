/*
 * Folds a book's right page towards a followed point. Start measures the book in the panel's local
 * space and has to run first, since the later steps rely on its corner points and radii. While the
 * page is dragged, Update eases f towards the pointer and passes it to UpdateBookRTLToPoint. That
 * limits the corner, finds the fold line and then places the clipping image and the page.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/BookEffect.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "Engine/App/Input.h"
#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(BookEffect)

using Kivra::Vec3;

namespace {
Vec3 Local(const Kivra::Node* panel, Vec3 world) {
  Vec3 p = panel->InverseTransformPoint(world);
  // Dropping z keeps the lengths and angles below in the plane of the panel.
  p.z = 0;
  return p;
}
constexpr float kDegrees = 57.2958f;
}  // namespace

void BookEffect::Start() {
  if (!BookPanel) return;
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  const Kivra::Rect r = BookPanel->rect();
  const float H = r.height * s;
  // Half the width less one pixel. A panel of 901 by 600 at scale 1 gives w = 450, so radius1 is
  // 450 and radius2, the page's diagonal, is 750.
  const float w = (r.width * s - 1) / 2;
  Kivra::Node* panel = BookPanel->node();
  const Vec3 P = panel->position();
  sb = Local(panel, P + Vec3(0, -H / 2, 0));
  ebr = Local(panel, P + Vec3(w, -H / 2, 0));
  ebl = Local(panel, P + Vec3(-w, -H / 2, 0));
  st = Local(panel, P + Vec3(0, H / 2, 0));
  radius1 = glm::length(sb - ebr);
  radius2 = std::sqrt((w / s) * (w / s) + (H / s) * (H / s));
  if (ClippingPlane)
    if (auto* rt = ClippingPlane->rectTransform()) rt->SetSizeDelta({2 * w / s, 2 * w / s + H / s});
}

void BookEffect::Update() {
  if (!pageDragging || !interactable) return;
  const Vec3 target = TransformPoint(Kivra::Input::pointerPosition());
  // Covers a share of the remaining way each frame: a fifth at 0.02 seconds. The clamp stops a
  // frame longer than 0.1 seconds from overshooting.
  f = glm::mix(f, target, std::clamp(10 * Kivra::Clock::Current().deltaTime(), 0.0f, 1.0f));
  if (mode == FlipMode::RightToLeft) UpdateBookRTLToPoint(f);
}

Vec3 BookEffect::TransformPoint(Kivra::Vec2 screen) const {
  // Screen-space canvases put world units on screen pixels.
  return BookPanel ? Local(BookPanel->node(), Vec3(screen, 0)) : Vec3(screen, 0);
}

void BookEffect::UpdateBookRTLToPoint(Vec3 followLocation) {
  mode = FlipMode::RightToLeft;
  f = followLocation;
  if (!BookPanel || !ClippingPlane || !Right) return;
  Kivra::Node* panel = BookPanel->node();
  Right->node()->SetParent(ClippingPlane->node(), true);
  c = Calc_C_Position(followLocation);
  Vec3 t1;
  float angle = Calc_T0_T1_Angle(c, ebr, t1);
  // A half turn keeps the fold line but swaps the side the clipping image lies on: -60 becomes
  // -240, while -120 stays.
  if (angle >= -90) angle -= 180;
  Kivra::Node* clip = ClippingPlane->node();
  if (auto* rt = ClippingPlane->rectTransform()) rt->SetPivot({1, 0.35f});
  clip->SetRotation(panel->rotation() * glm::angleAxis(glm::radians(angle + 90), Vec3(0, 0, 1)));
  clip->SetPosition(panel->TransformPoint(t1));
  Kivra::Node* page = Right->node();
  // The page is a child of the clipping image, so its world position and rotation are set after
  // the clip has moved; earlier values would be carried along.
  page->SetPosition(panel->TransformPoint(c));
  const float pageAngle = std::atan2(t1.y - c.y, t1.x - c.x) * kDegrees;
  page->SetRotation(panel->rotation() * glm::angleAxis(glm::radians(pageAngle), Vec3(0, 0, 1)));
}

Vec3 BookEffect::Calc_C_Position(Vec3 followLocation) const {
  Vec3 result = followLocation;
  // The corner stays within reach of the binding's bottom, and of its top.
  if (glm::length(followLocation - sb) >= radius1) result = sb + glm::normalize(followLocation - sb) * radius1;
  // Works on the result of the first limit, not on the raw point, so the order matters.
  if (glm::length(result - st) > radius2) result = st + glm::normalize(result - st) * radius2;
  return result;
}

// The fold passes through the midpoint of the corner and its dragged position, at right angles to
// the line between them. For the corner (450, -300) dragged to (250, -100), t0 is (350, -200), t1
// is (250, -300) and the angle -135.
float BookEffect::Calc_T0_T1_Angle(Vec3 cPos, Vec3 bookCorner, Vec3& t1) const {
  const Vec3 t0 = (cPos + bookCorner) / 2.0f;
  const float t0CornerAngle = std::atan2(bookCorner.y - t0.y, bookCorner.x - t0.x);
  t1.x = normalizeT1X(t0.x - (bookCorner.y - t0.y) * std::tan(t0CornerAngle), bookCorner, sb);
  t1.y = sb.y;
  t1.z = 0;
  return std::atan2(t1.y - t0.y, t1.x - t0.x) * kDegrees;
}

// Keeps the fold's foot from crossing the binding: with the binding at 0 and the corner at 450,
// -80 becomes 0. The first test does the same for a corner on the left.
float BookEffect::normalizeT1X(float t1, Vec3 corner, Vec3 binding) const {
  if (t1 > binding.x && binding.x > corner.x) return binding.x;
  if (t1 < binding.x && binding.x < corner.x) return binding.x;
  return t1;
}

}  // namespace ZorvFramework
