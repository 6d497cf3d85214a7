/*
 * Builds scale animations for a node and keeps named tweens so that a replay replaces the one
 * before. Each builder takes the node's scale at the call as its rest size, so a call made while
 * another animation has the node enlarged rests at that enlarged size.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Animation/BubbleAnim.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "Engine/Core/Format.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

using Kivra::Ease;
using Kivra::Sequence;
using Kivra::Tween;

BubbleAnim::SCScaleWrap::SCScaleWrap(Kivra::Node* target)
    : m_Transfrom(target), m_DefaultScale(target ? target->localScale() : Kivra::Vec3(1)) {}

// Widens x by as much as it shrinks y, fading out with progress. With sine 1, p 0.5 and default
// scale 1, a is 0.05, giving 1.05 by 0.95; at p 1 the default scale is back.
void BubbleAnim::SCScaleWrap::SetSchedule(float p) {
  m_Schedule = p;
  if (!m_Transfrom) return;
  const float a = std::sin(m_T.value) * (1 - p) * 0.1f;
  m_Transfrom->SetLocalScale({m_DefaultScale.x + a, m_DefaultScale.y - a, m_DefaultScale.z});
}

namespace {
// The stored tweens belong to the running engine, like its tweens.
class BubbleTweens final : public TSingleton<BubbleTweens> {
 public:
  BubbleTweens() { all.reserve(50); }
  std::unordered_map<std::string, Tween> all;
};
}  // namespace

std::unordered_map<std::string, Tween>& BubbleAnim::AllTweens() { return BubbleTweens::S().all; }

Tween BubbleAnim::PlayPopAction(Kivra::Node* t, float duration) {
  const Kivra::Vec3 s = t->localScale();
  return Sequence::Create()
      .Append(Tween::Scale(t, s * 1.2f, duration * 0.6f))
      .Append(Tween::Scale(t, s, duration * 0.4f));
}

// Two parallel tweens share one wrap: the first only stores the sine's angle, the second writes
// the scale. A circle of 4 ends at 4 pi, two full waves.
Sequence BubbleAnim::PlayBubbleAction(Kivra::Node* t, float duration, float circle, int loop) {
  auto wrap = std::make_shared<SCScaleWrap>(t);
  const float phaseEnd = circle * std::numbers::pi_v<float>;
  Tween phase =
      Tween::Float(0, phaseEnd, duration, [wrap](float v) { wrap->m_T.value = v; }).SetEase(Ease::Linear).SetTarget(t);
  Tween progress =
      Tween::Float(0, 1, duration, [wrap](float p) { wrap->SetSchedule(p); }).SetEase(Ease::Linear).SetTarget(t);
  Sequence seq = Sequence::Create();
  seq.Append(phase).Join(progress).SetLoops(loop);
  return seq;
}

Sequence BubbleAnim::PlayBubbleAction2(Kivra::Node* t, float duration, float delay, int loop) {
  const Kivra::Vec3 s = t->localScale();
  Sequence seq = Sequence::Create();
  // The delay is part of the looped sequence, so it comes back each round: delay 0.5 and duration
  // 1 make 2.5 seconds.
  if (delay > 0) seq.AppendInterval(delay);
  seq.Append(Tween::Scale(t, s * 1.1f, duration).SetEase(Ease::OutElastic, 0.1f, 0.3f))
      .Append(Tween::Scale(t, s, duration).SetEase(Ease::OutElastic, 0.1f, 0.3f))
      .SetLoops(loop)
      .SetEase(Ease::Linear);
  return seq;
}

Sequence BubbleAnim::PlayBreathEffect(Kivra::Node* t, float duration, int loop) {
  const Kivra::Vec3 s = t->localScale();
  // Starts at the small end, where each round also finishes, so loops join without a jump.
  t->SetLocalScale(s * 0.9f);
  Sequence seq = Sequence::Create();
  seq.Append(Tween::Scale(t, s * 1.1f, duration).SetEase(Ease::InOutSine))
      .AppendInterval(duration * 0.2f)
      .Append(Tween::Scale(t, s * 0.9f, duration).SetEase(Ease::InOutSine))
      .SetLoops(loop)
      .SetEase(Ease::Linear);
  return seq;
}

void BubbleAnim::playTweenToTarget(const Kivra::Object* obj, const Tween& tween, const std::string& name,
                                   bool complate) {
  // An object with id 17 and the name "pop" gives "17-pop". Null objects share id 0, so equal
  // names replace each other there.
  const std::string key = Kivra::Format("{0}-{1}", obj ? obj->InstanceId() : 0, name);
  auto& all = AllTweens();
  if (auto it = all.find(key); it != all.end()) {
    if (!it->second.IsComplete()) it->second.Kill(complate);
    all.erase(it);
  }
  all[key] = tween;
}

}  // namespace ZorvFramework
