/*
 * Fits UI rectangles to the device screen and to their content. The two screen adjusters run once,
 * when their component starts up, and divide pixels by the root canvas scale to get canvas units.
 * The spinner works each frame, and the text fitter runs as a routine over several frames.
 */
#include "GameScripts/UIModule/Components/Common/ScreenFit.h"

#include <algorithm>

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Layout/LayoutController.h"
#include "Engine/UI/Layout/LayoutGroup.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(SafeArea)
KIVRA_REGISTER_COMPONENT(SafeBackground)
KIVRA_REGISTER_COMPONENT(UIRotate)
KIVRA_REGISTER_COMPONENT(AutoTextFont)

namespace {
// Falls back to 1 without a canvas or with a scale that is not positive, so callers can divide by
// it.
float RootScale(const Kivra::Node* node) {
  Kivra::Canvas* canvas = node->GetComponentInParent<Kivra::Canvas>();
  canvas = canvas ? canvas->rootCanvas() : nullptr;
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  return s > 0 ? s : 1.0f;
}
}  // namespace

void SafeArea::Awake() {
  Kivra::RectTransform* rect = rectTransform();
  Kivra::UISystem* ui = Kivra::UISystem::TryGet();
  if (!rect || !ui) return;
  const float s = RootScale(node());
  const Kivra::Rect safe = ui->safeArea();
  // Only the top inset applies: the bottom keeps its own offset.
  const float topInset = ui->screenSize().y - (safe.y + safe.height);
  // Screen height 2400 with a safe area from y 60 and 2240 high leaves 100 pixels on top; at scale
  // 2 and an offset of 10 the top edge moves down by 60.
  rect->SetOffsetMax({0, -(topInset / s) - m_SafeAreaTopOffset});
  rect->SetOffsetMin({0, m_SafeAreaBottomOffset});
}

void SafeBackground::Start() {
  Kivra::UISystem* ui = Kivra::UISystem::TryGet();
  if (!ui) return;
  const float s = RootScale(node());
  const Kivra::Vec2 screen = ui->screenSize();
  // The larger ratio wins so that no edge stays bare: a 1080 x 2400 screen at scale 1 gives max(1,
  // 1.25) = 1.25.
  const float k = std::max(screen.x / (s * 1080.0f), screen.y / (s * 1920.0f));
  node()->SetLocalScale({k, k, 1});
}

void UIRotate::Update() {
  Kivra::Vec3 e = node()->localEulerAngles();
  e.z += speed * Kivra::Clock::Current().deltaTime();
  node()->SetLocalEulerAngles(e);
}

void AutoTextFont::OnEnable() {
  if (rectTransform()) Fit();
}

Kivra::Routine AutoTextFont::Fit() {
  Kivra::ContentSizeFitter* fitter = GetComponent<Kivra::ContentSizeFitter>();
  // An earlier run may have turned the fitter off at maxWidth; it must be on again to measure the
  // new content.
  if (fitter) fitter->SetEnabled(true);
  co_await Kivra::NextFrame();
  Kivra::LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
  co_await Kivra::NextFrame();
  Kivra::RectTransform* rect = rectTransform();
  if (rect->size().x > maxWidth) {
    // The fitter goes off first, or it would set the content's width again.
    if (fitter) fitter->SetEnabled(false);
    rect->SetSizeWithCurrentAnchors(Kivra::RectTransform::Axis::Horizontal, maxWidth);
  }
}

}  // namespace MainGame
