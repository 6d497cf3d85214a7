#pragma once
// Small components panel templates put on widgets: a press-scale button, a
// toggle's two state objects, a click sound, invisible hit areas, a pop-up
// placed at the pointer, rectangle fitters and a count label that pops.
#include <string>

#include "Engine/Scene/Component.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/Widgets/Toggle.h"

namespace ZorvFramework {

// Shrinks while pressed; no tween.
class PopButton final : public Kivra::Component, public Kivra::IPointerDownHandler, public Kivra::IPointerUpHandler {
  KIVRA_COMPONENT(PopButton, Kivra::Component, m_ClickDownScale, m_NormalScale)
 public:
  Kivra::Vec3 m_ClickDownScale{0.95f, 0.95f, 0.95f};
  Kivra::Vec3 m_NormalScale{1, 1, 1};
  void OnPointerDown(Kivra::PointerEventData&) override { node()->SetLocalScale(m_ClickDownScale); }
  void OnPointerUp(Kivra::PointerEventData&) override { node()->SetLocalScale(m_NormalScale); }
};

// Shows one object while a toggle is on and another while it is off.
class ToggleExtend final : public Kivra::Component {
  KIVRA_COMPONENT(ToggleExtend, Kivra::Component, m_Toggle, m_EnableStateRoot, m_DisableStateRoot)
 public:
  Kivra::Ref<Kivra::Toggle> m_Toggle;
  Kivra::Ref<Kivra::Node> m_EnableStateRoot;
  Kivra::Ref<Kivra::Node> m_DisableStateRoot;

  Kivra::Toggle* toggle() const { return m_Toggle.Get(); }
  void Awake() override;
  void OnToggleValueChange(bool value);
  void SetEnableStateRoot(Kivra::Node* go);
  void SetDisableStateRoot(Kivra::Node* go);

 private:
  bool isOn() const { return m_Toggle && m_Toggle->isOn; }
};

// Plays its sound, or the default one, for a widget event to call.
class UIClickSoundComponent final : public Kivra::Component {
  KIVRA_COMPONENT(UIClickSoundComponent, Kivra::Component, soundName)
 public:
  static inline std::string defaultSoundName;
  std::string soundName;
  void PlaySound();
  void PlayToggleSound(bool isOn) { PlaySound(); }
};

// Takes hits and draws nothing; it sits on the hidden layer.
class RaycastArea final : public Kivra::Graphic {
  KIVRA_COMPONENT(RaycastArea, Kivra::Graphic)
 protected:
  void OnPopulateMesh(Kivra::VertexHelper& vh) override;
};

// Takes hits and draws nothing, and never makes triangles again.
class RaycastTarget final : public Kivra::Graphic {
  KIVRA_COMPONENT(RaycastTarget, Kivra::Graphic)
 protected:
  void OnPopulateMesh(Kivra::VertexHelper& vh) override { vh.Clear(); }
};

// Opens a pop-up at the pointer, toward the screen's centre.
class PositionAdjuster final : public Kivra::Component {
  KIVRA_COMPONENT(PositionAdjuster, Kivra::Component, m_Root, m_Offset, m_AnimTime, m_AnimEase, m_CenterVec)
 public:
  Kivra::Ref<Kivra::RectTransform> m_Root;
  Kivra::Vec2 m_Offset{0, 0};
  float m_AnimTime = 0.2f;
  Kivra::Ease m_AnimEase = Kivra::Ease::OutQuint;
  Kivra::Rect m_ParentRect;
  Kivra::Vec2 m_CenterVec{0.5f, 0.5f};

  void Awake() override;
  void AdjustPosition();
  // The same for a given screen point (the pointer's in AdjustPosition).
  void AdjustPositionAt(Kivra::Vec2 screen);
};

// Fits its rectangle between two locating points (corners 0 and 2 of four).
class RectTransformModify final : public Kivra::Component {
  KIVRA_COMPONENT(RectTransformModify, Kivra::Component, m_RectTransform)
 public:
  Kivra::Ref<Kivra::RectTransform> m_RectTransform;
  void Awake() override;
  void SetLocatingPoints(const std::vector<Kivra::Vec3>& vec) { SetLocatingPoints(vec, {0, 0}, {0, 0}); }
  void SetLocatingPoints(const std::vector<Kivra::Vec3>& vec, Kivra::Vec2 sizeOffset, Kivra::Vec2 positionOffset);

 private:
  void UpdateRectTransform(const std::vector<Kivra::Vec3>& vec, Kivra::Vec2 sizeOffset, Kivra::Vec2 positionOffset);
};

// Keeps its size at a target's plus an offset, every frame.
class SizeAdjuster final : public Kivra::Component {
  KIVRA_COMPONENT(SizeAdjuster, Kivra::Component, m_Target, m_Offset)
 public:
  Kivra::Ref<Kivra::RectTransform> m_Target;
  Kivra::Vec2 m_Offset{0, 0};
  void Awake() override { m_SelfTransform = rectTransform(); }
  void Update() override;

 private:
  Kivra::Ref<Kivra::RectTransform> m_SelfTransform;
};

// A count label that pops when the count changes after the first.
class TextCountChanger final : public Kivra::Component {
  KIVRA_COMPONENT(TextCountChanger, Kivra::Component, m_Label)
 public:
  Kivra::Ref<Kivra::Text> m_Label;
  void Awake() override;
  void SetCount(int count, bool anim);
  void PlayPopAnim();
  int count() const { return m_Count; }
  bool popping() const { return m_Tweener.IsActive(); }

 private:
  int32_t m_Count = -1;
  Kivra::Sequence m_Tweener;
};

class UICenterHelper {
 public:
  // Centres an image and a text beside it around x = 0 with `offset` between.
  static void CenterImageWithText(Kivra::UIImage* img, Kivra::Text* text, float offset);
};

}  // namespace ZorvFramework
