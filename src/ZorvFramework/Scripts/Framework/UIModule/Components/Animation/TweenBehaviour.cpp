/*
 * Starts tweens on the first frame or on a tool's flag, and moves a node to its end position. Each
 * start kills the tween held in m_Tweener, optionally puts the node back at its start point and
 * keeps the new handle until completion or StopAnim.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Animation/TweenBehaviour.h"

#include "Engine/Scene/Node.h"

namespace ZorvFramework {

KIVRA_REGISTER_ABSTRACT(TweenBehaviour)
KIVRA_REGISTER_COMPONENT(PositionTweenBehaviour)

void TweenBehaviour::Start() {
  if (m_AutoPlayOnStart) StartAnim(0);
}

void TweenBehaviour::OnDebugFlagSet() {
  if (!m_DebugFlag) return;
  m_DebugFlag = false;
  StartAnim(0);
}

void PositionTweenBehaviour::Awake() { InitStartPosition(); }

void PositionTweenBehaviour::InitStartPosition() {
  // The start point is read from the node just once, in Awake or an earlier StartAnim, so replays
  // do not pick up a moved position.
  if (m_HasInit) return;
  m_HasInit = true;
  if (m_AutoSyncStartPosition) m_StartPos = m_IsLocalPosition ? node()->localPosition() : node()->position();
}

void PositionTweenBehaviour::StartAnim(float delayTime) {
  InitStartPosition();
  // A move started again replaces the running one, which would otherwise go
  // on out of StopAnim's reach.
  m_Tweener.Kill();
  Kivra::Tween t;
  if (m_IsLocalPosition) {
    if (m_AdjustStartPosition) node()->SetLocalPosition(m_StartPos);
    t = Kivra::Tween::LocalMove(node(), m_EndPosition, m_Duration);
    t.SetEase(m_EaseMode, m_V0, m_V1);
  } else {
    if (m_AdjustStartPosition) node()->SetPosition(m_StartPos);
    t = Kivra::Tween::Move(node(), m_EndPosition, m_Duration);
    t.SetEase(m_EaseMode);
  }
  // A positive argument wins over m_DelayTime: StartAnim(0) with m_DelayTime 0.5 waits 0.5,
  // StartAnim(2) waits 2.
  if (delayTime > 0)
    t.SetDelay(delayTime);
  else if (m_DelayTime > 0)
    t.SetDelay(m_DelayTime);
  t.OnComplete(this, [this] { m_Tweener = {}; });
  m_Tweener = t;
}

void PositionTweenBehaviour::StopAnim() {
  m_Tweener.Kill();
  m_Tweener = {};
}

}  // namespace ZorvFramework
