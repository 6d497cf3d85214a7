/*
 * Works out the canvas scale for a screen size, and has the canvas on the same node fit itself
 * again when the scaler is switched on or off.
 */
#include "Engine/UI/Canvas/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(CanvasScaler)

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // Also keeps zero out of the divisions and the logarithms below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float w = screen.x / referenceResolution.x;
  const float h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(w, h);
    case ScreenMatchMode::Shrink:
      return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blend in log space so that halving and doubling weigh the same.
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With ratios 2 and 0.5 and an even match, the logs 1 and -1 average to 0 and the scale is 1; a
  // plain average would give 1.25.
  return std::exp2(std::log2(w) * (1 - t) + std::log2(h) * t);
}

void CanvasScaler::OnEnable() {
  if (auto* c = GetComponent<Canvas>()) c->FitScreen();
}

void CanvasScaler::OnDisable() {
  if (auto* c = GetComponent<Canvas>(); c && c->isActiveAndEnabled()) c->FitScreen();
}

}  // namespace Kivra
