#pragma once
// Sets the scale of the root canvas on its node from the screen's size, so
// that layouts written for the reference resolution fit any screen.
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class CanvasScaler final : public Component {
  KIVRA_COMPONENT(CanvasScaler, Component, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode,
                  matchWidthOrHeight, referencePixelsPerUnit)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;  // ConstantPixelSize only
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 matches width, 1 height
  float referencePixelsPerUnit = 100;

  // The scale for a screen of this size.
  float ScaleFor(Vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

KIVRA_ENUM_NAMES(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
KIVRA_ENUM_NAMES(CanvasScaler::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

}  // namespace Kivra
