#pragma once
// Components that play a tween of their own object: the base starts on the
// first frame when asked to; the position form moves between two points.
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Tween.h"

namespace ZorvFramework {

class TweenBehaviour : public Kivra::Component {
  KIVRA_COMPONENT(TweenBehaviour, Kivra::Component, m_DebugFlag, m_AutoPlayOnStart, m_IsLoop)
 public:
  bool m_DebugFlag = false;
  bool m_AutoPlayOnStart = false;
  bool m_IsLoop = false;

  virtual void StartAnim(float delayTime) {}
  virtual void StopAnim() {}
  void Start() override;
  // Set on a live object by a tool: plays once and clears itself.
  void OnDebugFlagSet();
};

class PositionTweenBehaviour final : public TweenBehaviour {
  KIVRA_COMPONENT(PositionTweenBehaviour, TweenBehaviour, m_DelayTime, m_IsLocalPosition, m_AutoSyncStartPosition,
                  m_AdjustStartPosition, m_StartPos, m_EndPosition, m_Duration, m_EaseMode, m_V0, m_V1)
 public:
  float m_DelayTime = 0;
  bool m_IsLocalPosition = true;
  bool m_AutoSyncStartPosition = false;
  bool m_AdjustStartPosition = true;
  Kivra::Vec3 m_StartPos{0, 0, 0};
  Kivra::Vec3 m_EndPosition{0, 0, 0};
  float m_Duration = 0.6f;
  Kivra::Ease m_EaseMode = Kivra::Ease::OutElastic;
  float m_V0 = 0.1f;  // ease amplitude
  float m_V1 = 0.3f;  // ease period

  Kivra::Vec3 startPos() const { return m_StartPos; }
  void SetStartPos(Kivra::Vec3 p) { m_StartPos = p; }
  Kivra::Vec3 endPos() const { return m_EndPosition; }
  void SetEndPos(Kivra::Vec3 p) { m_EndPosition = p; }
  const Kivra::Tween& tweener() const { return m_Tweener; }

  void Awake() override;
  void InitStartPosition();
  void StartAnim(float delayTime) override;
  void StopAnim() override;

 private:
  Kivra::Tween m_Tweener;
  bool m_HasInit = false;
};

}  // namespace ZorvFramework
