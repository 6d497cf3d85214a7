/*
 * Declares five components that work independently of one another. The swing starts on a pointer
 * press or by StartAction, the cloud moves by itself, and the flip and the number wait for a call.
 * The stars twinkle from Awake if m_IsAutoPlay is set, or when asked to.
 */
#pragma once
// Small looks that templates put on objects: a tap-triggered damped swing,
// a drifting cloud, a two-sided card flip, a counting number and twinkling
// stars.
#include <functional>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"

namespace ZorvFramework {

class CircleRotateAnim final : public Kivra::Component, public Kivra::IPointerDownHandler {
  KIVRA_COMPONENT(CircleRotateAnim, Kivra::Component, m_MaxOffsetAngle, m_DecalFactor, m_RotateSpeed,
                  m_RandomDecalFactor, m_Target)
 public:
  float m_MaxOffsetAngle = 45;  // degrees at the start of a swing
  float m_DecalFactor = 10;     // degrees lost per second
  float m_RotateSpeed = 10;     // phase degrees per second
  bool m_RandomDecalFactor = false;
  // When empty, the component's own node swings.
  Kivra::Ref<Kivra::Node> m_Target;
  // Called when the amplitude has run down to zero, not when a new press cuts the swing short.
  std::function<void()> OnFinish;

  void OnEnable() override;
  void StartAction();
  void OnPointerDown(Kivra::PointerEventData& eventData) override { StartAction(); }
  // The phase of the sine in degrees, not the tilt of the node.
  float currentAngle() const { return m_CurrentAngle; }

 private:
  Kivra::Routine Swing();
  Kivra::Node* target() const { return m_Target ? m_Target.Get() : node(); }
  float m_CurrentAngle = 0;
  float m_AnimDuration = 0;
  // Tilt already applied to the node; the next step turns by the difference to it.
  float m_PreRotateAngle = 0;
  float m_CurrentMaxOffsetAngle = 0;
  float m_CurrentDecalFactor = 0;
};

class CloudAnim final : public Kivra::Component {
  KIVRA_COMPONENT(CloudAnim, Kivra::Component, m_Rect, m_SpeedX)
 public:
  Kivra::Rect m_Rect;  // the area the cloud drifts in, local
  float m_SpeedX = 10;

  void Awake() override;
  void Update() override;
  float speed() const { return m_CurrentSpeed; }

 private:
  void ChoosePath(bool first);
  // Height of the sine track above and below m_BaseY, drawn anew for each path.
  float m_R = 5;
  float m_BaseY = 0;
  float m_CurrentSpeed = 0;
  Kivra::Vec3 m_OriPosition{0, 0, 0};
};

// m_FrontPage is the page now showing: each flip swaps the two references, so callers should not
// take them for fixed sides.
class FlipAnim final : public Kivra::Component {
  KIVRA_COMPONENT(FlipAnim, Kivra::Component, m_FrontPage, m_BackPage)
 public:
  Kivra::Ref<Kivra::Node> m_FrontPage;
  Kivra::Ref<Kivra::Node> m_BackPage;

  void FlipPage(Kivra::Ease easeType, float duration);
  void FlipPage() { FlipPage(Kivra::Ease::Unset, 0.3f); }
};

class NumberUpdateAnim final : public Kivra::Component {
  KIVRA_COMPONENT(NumberUpdateAnim, Kivra::Component, m_ShowNumberLabel)
 public:
  Kivra::Ref<Kivra::Text> m_ShowNumberLabel;

  void Awake() override;
  void Update() override;
  void InitLabel(int number, std::string unit);
  void SetTargetValue(int num, float dur);
  int number() const { return m_Number; }
  bool isChanging() const { return m_IsChange; }

 private:
  void Show();
  int32_t m_Number = 0;
  int32_t m_TargetNumber = 0;
  // The whole difference from start to target, fixed when a count begins; Update divides it into
  // steps.
  int32_t m_StepValue = 0;
  bool m_IsChange = false;
  float m_Duration = 0;
  float m_Passtime = 0;
  int32_t m_StepCount = 0;
  // Written in front of the number: "x" and 5 show as "x5".
  std::string m_Unit;
};

class StarAnim final : public Kivra::Component {
  KIVRA_COMPONENT(StarAnim, Kivra::Component, m_Stars, m_IsAutoPlay)
 public:
  // When left empty, Awake fills it with the images found under the node.
  std::vector<Kivra::Ref<Kivra::UIImage>> m_Stars;
  bool m_IsAutoPlay = true;

  void Awake() override;
  void ShowOnce();
  void ShowLoop();

 private:
  Kivra::Routine Loop();
};

}  // namespace ZorvFramework
