/*
 * Animates UI nodes with five components that share no state. The swing runs as a coroutine that
 * StartAction restarts, while the cloud and the counting label advance in Update by the frame's
 * delta time. The card flip and the stars hand their work to tweens, and the looping stars add a
 * coroutine that starts a new round at a fixed interval.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Animation/UIAnims.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Tools/RandomHelper.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(CircleRotateAnim)
KIVRA_REGISTER_COMPONENT(CloudAnim)
KIVRA_REGISTER_COMPONENT(FlipAnim)
KIVRA_REGISTER_COMPONENT(NumberUpdateAnim)
KIVRA_REGISTER_COMPONENT(StarAnim)

using Kivra::Ease;
using Kivra::Sequence;
using Kivra::Tween;

// ---- swing ------------------------------------------------------------------

void CircleRotateAnim::OnEnable() { target()->SetLocalRotation(Kivra::Quat(1, 0, 0, 0)); }

void CircleRotateAnim::StartAction() {
  if (m_RandomDecalFactor) {
    // The floors keep the decay and the opening angle positive after the random shift, so the
    // swing still comes to an end: a factor of 4 shifted by -5 gives 2, not -1.
    m_CurrentDecalFactor = std::max(m_DecalFactor + float(RandomHelper::Range(-5, 5)), 2.0f);
    m_CurrentMaxOffsetAngle = std::max(m_MaxOffsetAngle + float(RandomHelper::Range(-10, 10)), 5.0f);
  } else {
    m_CurrentDecalFactor = m_DecalFactor;
    m_CurrentMaxOffsetAngle = m_MaxOffsetAngle;
  }
  // Ends a swing still under way, without calling its OnFinish, so that two never turn the node
  // together.
  StopRoutines();
  m_CurrentAngle = 0;
  m_AnimDuration = 0;
  Swing();
}

Kivra::Routine CircleRotateAnim::Swing() {
  while (true) {
    // The amplitude falls linearly with time: 45 degrees at 10 per second lasts 4.5 seconds.
    const float amplitude = m_CurrentMaxOffsetAngle - m_AnimDuration * m_CurrentDecalFactor;
    if (amplitude <= 0) {
      if (OnFinish) OnFinish();
      co_return;
    }
    const float angle = amplitude * std::sin(glm::radians(m_CurrentAngle));
    Kivra::Node* t = target();
    // Only the difference to the tilt already applied is added, which leaves the node's other
    // rotation alone. As m_PreRotateAngle outlives a restart, the first step of a new swing, whose
    // angle is 0, takes back the tilt left by the last one.
    t->SetLocalRotation(t->localRotation() *
                        glm::angleAxis(glm::radians(angle - m_PreRotateAngle), Kivra::Vec3(0, 0, 1)));
    m_PreRotateAngle = angle;
    const float dt = Kivra::Clock::Current().deltaTime();
    m_CurrentAngle += m_RotateSpeed * dt;
    m_AnimDuration += dt;
    co_await Kivra::NextFrame();
  }
}

// ---- cloud ------------------------------------------------------------------

void CloudAnim::Awake() {
  m_OriPosition = node()->localPosition();
  ChoosePath(true);
}

void CloudAnim::ChoosePath(bool first) {
  const int roll = RandomHelper::Range(0, 10);
  m_CurrentSpeed = std::trunc(RandomHelper::Range(30.0f, m_SpeedX));
  // Heights are taken from the original position, so the random offsets do not add up from one
  // pass to the next.
  m_BaseY = m_OriPosition.y + float(RandomHelper::Range(10, 100));
  m_R = RandomHelper::Range(15.0f, m_Rect.height);
  Kivra::Vec3 p = node()->localPosition();
  // A leftward cloud enters at the right edge and a rightward one at the left. The first path
  // keeps the x where the cloud was placed.
  if (roll > 5) {
    m_CurrentSpeed = -m_CurrentSpeed;
    if (!first) p.x = m_Rect.xMax();
  } else if (!first) {
    p.x = m_Rect.x;
  }
  if (!first) node()->SetLocalPosition({p.x, m_BaseY, 0});
}

void CloudAnim::Update() {
  Kivra::Vec3 p = node()->localPosition();
  const float x = p.x + m_CurrentSpeed * Kivra::Clock::Current().deltaTime();
  // The height depends on x and not on time, so the cloud follows a fixed sine track about 209
  // units long per wave, whatever its speed.
  node()->SetLocalPosition({x, m_BaseY + m_R * std::sin(0.03f * x), p.z});
  if (x < m_Rect.x || x > m_Rect.x + m_Rect.width) ChoosePath(false);
}

// ---- card flip --------------------------------------------------------------

void FlipAnim::FlipPage(Ease easeType, float duration) {
  if (!m_FrontPage || !m_BackPage) return;
  m_FrontPage->SetLocalScale({1, 1, 1});
  m_BackPage->SetLocalScale({0, 1, 1});
  Tween::ScaleX(m_FrontPage.Get(), 0, duration).SetEase(easeType);
  // The back page waits until the front has narrowed to nothing, so a flip takes twice `duration`:
  // 0.6 seconds for the default 0.3.
  Tween::ScaleX(m_BackPage.Get(), 1, duration).SetDelay(duration).SetEase(easeType);
  // The tweens were given their nodes above, so the roles can change at once and the next call
  // flips back.
  std::swap(m_FrontPage, m_BackPage);
}

// ---- counting label ---------------------------------------------------------

void NumberUpdateAnim::Awake() {
  if (!m_ShowNumberLabel) m_ShowNumberLabel = GetComponent<Kivra::Text>();
}

void NumberUpdateAnim::Show() {
  if (m_ShowNumberLabel) m_ShowNumberLabel->text = m_Unit + std::to_string(m_Number);
}

void NumberUpdateAnim::InitLabel(int number, std::string unit) {
  m_Unit = std::move(unit);
  m_Number = number;
  Show();
}

void NumberUpdateAnim::SetTargetValue(int num, float dur) {
  if (num == m_Number) return;
  // A call during a count changes only the target; the pace and the duration stay those of the
  // count under way.
  if (!m_IsChange) {
    m_Duration = dur;
    m_IsChange = true;
    m_StepValue = num - m_Number;
  }
  m_TargetNumber = num;
}

void NumberUpdateAnim::Update() {
  if (!m_IsChange) return;
  const float dt = Kivra::Clock::Current().deltaTime();
  // The number of steps is estimated anew from this frame's length: 1 second at 0.25 per frame
  // gives 4 steps, so a change of 100 adds 25. A duration shorter than the frame gives 0, which
  // must not be divided by.
  m_StepCount = dt > 0 ? int(m_Duration / dt) : 0;
  m_Passtime += dt;
  if (m_StepCount != 0) m_Number += m_StepValue / m_StepCount;
  Show();
  // Integer division drops remainders, and a change of 3 in 4 steps adds nothing at all, so the
  // end sets the exact target.
  if (m_Passtime >= m_Duration) {
    m_Number = m_TargetNumber;
    Show();
    m_Passtime = 0;
    m_IsChange = false;
  }
}

// ---- stars ------------------------------------------------------------------

void StarAnim::Awake() {
  if (m_Stars.empty()) {
    std::vector<Kivra::UIImage*> all;
    node()->GetComponentsInChildren(all, true);
    for (auto* i : all) m_Stars.emplace_back(i);
  }
  if (!m_IsAutoPlay) return;
  for (auto& star : m_Stars) {
    if (!star) continue;
    // Random lengths and delays keep the stars from twinkling in step.
    Sequence::Create()
        .Append(Tween::Fade(star.Get(), 0, RandomHelper::Range(1.0f, 2.0f)))
        .Append(Tween::Fade(star.Get(), 1, RandomHelper::Range(0.5f, 2.0f)))
        .SetDelay(RandomHelper::Range(1.0f, 4.0f))
        .SetLoops(-1);
  }
}

void StarAnim::ShowOnce() {
  for (auto& star : m_Stars) {
    if (!star) continue;
    Tween::KillTarget(star.Get());
    Sequence::Create()
        .Append(Tween::Fade(star.Get(), 1, RandomHelper::Range(0.2f, 0.5f)))
        .Append(Tween::Fade(star.Get(), 0, RandomHelper::Range(0.5f, 1.0f)))
        .SetDelay(1);
  }
}

void StarAnim::ShowLoop() { Loop(); }

Kivra::Routine StarAnim::Loop() {
  while (true) {
    for (auto& star : m_Stars) {
      if (!star) continue;
      Tween::KillTarget(star.Get());
      Sequence::Create()
          .Append(Tween::Fade(star.Get(), 1, RandomHelper::Range(0.2f, 0.3f)))
          .Append(Tween::Fade(star.Get(), 0, RandomHelper::Range(0.5f, 0.6f)))
          .SetDelay(0.8f);
    }
    // The longest round takes 0.8 + 0.3 + 0.6 = 1.7 seconds, so its fades are over before the next
    // round kills and replaces them.
    co_await Kivra::Seconds(1.8f);
  }
}

}  // namespace ZorvFramework
