#pragma once
// A canvas: the root of a UI tree drawn over the screen, or a nested canvas
// that draws in its own sorting slot. Canvases draw and take hits ordered by
// sorting layer, then sorting order, then tree order. A nested canvas that
// overrides sorting escapes its parent's masks.
#include <string>

#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Camera.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class Canvas final : public Component {
  KIVRA_COMPONENT(Canvas, Component, renderMode, overrideSorting, sortingOrder, sortingLayerName, pixelPerfect,
                  worldCamera)
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  // Screen-space canvases both fill the screen; world-space ones keep their
  // own rectangle.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool overrideSorting = false;
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  bool pixelPerfect = false;
  // A camera- or world-space canvas's camera. One that films a pass of its
  // own (a target, an effect) takes the canvas off the screen into that pass.
  Ref<Camera> worldCamera;
  // The camera whose pass a root canvas draws in; null: the screen's.
  const Camera* filmingCamera() const;

  // No enabled canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The nearest enabled canvas above this one, or null.
  Canvas* parentCanvas() const;
  // The nearest enabled canvas at or above a node.
  static Canvas* Of(const class Node* node);
  // The canvas whose sorting this one draws in: itself when it is a root or
  // overrides sorting, else its parent's.
  const Canvas* sortingCanvas() const;
  int effectiveSortingOrder() const { return sortingCanvas()->sortingOrder; }
  const std::string& effectiveSortingLayer() const { return sortingCanvas()->sortingLayerName; }

  // Canvas units per screen pixel's inverse: the root's scaler sets it.
  float scaleFactor() const;
  float referencePixelsPerUnit() const;
  // One world unit of the UI, about 100 canvas units (the scaler's reference
  // pixels per unit), as a length in this canvas's world space: screen pixels
  // for a screen canvas. Offsets written in world units, such as a flight's
  // scatter, are multiplied by it.
  float worldUnit() const { return referencePixelsPerUnit() * scaleFactor(); }
  // The same for the canvas a node is drawn in; 100 outside any canvas.
  static float WorldUnitOf(const class Node* node);

  // A root canvas fits itself to the screen; done on enable and every frame.
  void FitScreen();

  void OnEnable() override;
  void OnDisable() override;
};

KIVRA_ENUM_NAMES(Canvas::RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

}  // namespace Kivra
