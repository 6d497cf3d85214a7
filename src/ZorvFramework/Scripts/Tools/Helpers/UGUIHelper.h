#pragma once
// The edge points of a UI rectangle, and a camera component that sizes its
// orthographic view from a reference resolution once, when it wakes.
#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Camera.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace ZorvFramework {

class UGUIHelper {
 public:
  // The world position moved by half the size delta, unconverted: the true
  // edges for a horizontally centred pivot at world scale 1.
  static Kivra::Vec2 GetLeftEdge(const Kivra::RectTransform* rect);
  static Kivra::Vec2 GetRightEdge(const Kivra::RectTransform* rect);
};

class CameraSizeAdjuster final : public Kivra::Component {
 public:
  enum class MatchMode : int32_t { Width = 0, Height = 1 };
  KIVRA_COMPONENT(CameraSizeAdjuster, Kivra::Component, m_ReferenceResolution, m_MatchMode, m_NeedFit,
                  m_ReferencePixelsPerUnit, m_Camera)
 public:
  Kivra::Vec2 m_ReferenceResolution{1080, 1920};
  MatchMode m_MatchMode = MatchMode::Height;
  bool m_NeedFit = true;
  float m_ReferencePixelsPerUnit = 100;
  Kivra::Ref<Kivra::Camera> m_Camera;

  void Awake() override;
  void Adjust();
  // For a screen of this size in pixels.
  void Adjust(Kivra::Vec2 screen);
};

KIVRA_ENUM_NAMES(CameraSizeAdjuster::MatchMode, Width, Height)

}  // namespace ZorvFramework
