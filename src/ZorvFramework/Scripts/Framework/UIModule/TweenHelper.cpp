/*
 * Builds tweens and sequences on the engine's tween library and hands them back, so a caller can
 * still chain, link or kill them. Most helpers only choose a target, an end value and an easing;
 * the from-to ones also put the node at its start at once, before the first step. Text and scroll
 * views go through a getter and a setter that test their widget on each step. The timers are
 * tweens that move nothing and only use the callbacks.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

#include <memory>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Utf8.h"
#include "Engine/UI/Widgets/ScrollRect.h"
#include "ZorvFramework/Scripts/Tools/BezierHelper.h"

namespace ZorvFramework {

using Kivra::Node;
using Kivra::Sequence;
using Kivra::Tween;
using Kivra::Vec3;

Tween TweenHelper::DoText(Kivra::Text* label, const std::string& context, float speed) {
  if (!label || context.empty()) return {};
  // Byte offsets of each character's end, so a step shows whole characters.
  auto ends = std::make_shared<std::vector<size_t>>();
  // Next moves i past one character, so i is then that character's end. For an "a" followed by a
  // two-byte letter the ends are 1 and 3, and a cut at 2, inside the letter, can't happen.
  for (size_t i = 0; i < context.size();) {
    Kivra::Utf8::Next(context, i);
    ends->push_back(i);
  }
  // Cleared here and not by the first step, so the old text is gone as soon as this returns.
  label->text.clear();
  const int n = int(ends->size());
  Kivra::Ref<Kivra::Text> ref(label);
  return Tween::To<int>([ref] { return 0; },
                        [ref, ends, context](int x) {
                          if (!ref) return;
                          // x counts characters shown, so its end offset sits at x - 1; zero has
                          // no such entry and gives an empty string. The upper clamp keeps a value
                          // past the last character inside the table.
                          ref->text = x <= 0 ? std::string()
                                             : context.substr(0, (*ends)[size_t(std::min(x, int(ends->size()))) - 1]);
                        },
                        n, float(n) * speed)
      .SetTarget(label);
}

// Yoyo runs every second loop backwards, so two loops make one full breath, out and back.
Tween TweenHelper::DoBreathAlpha(Kivra::UIImage* img, float dstValue, float duration, int loop) {
  return Tween::Fade(img, dstValue, duration).SetLoops(loop, Kivra::LoopType::Yoyo);
}

Tween TweenHelper::DoBreathScale(Node* target, float dstValue, float duration, int loop) {
  return Tween::Scale(target, dstValue, duration).SetLoops(loop, Kivra::LoopType::Yoyo);
}

Tween TweenHelper::DoScale(Node* target, float dstValue, float duration) {
  return Tween::Scale(target, dstValue, duration);
}

// The target is used directly and must not be null.
Tween TweenHelper::DoScaleFromTo(Node* target, float orgValue, float dstValue, float duration) {
  target->SetLocalScale(Vec3(orgValue));
  return DoScale(target, dstValue, duration);
}

Tween TweenHelper::DoPopAnim(Node* target, bool show, float duration, std::function<void()> callback) {
  Tween t;
  if (show) {
    target->SetLocalScale(Vec3(0.5f));
    t = Tween::Scale(target, 1, duration).SetEase(Kivra::Ease::OutBack);
  } else {
    // Starts from whatever scale the node has now, so a pop-in cut short shrinks without a jump.
    // It ends at 0.3, not zero: removing the node is left to the callback or the caller.
    t = Tween::Scale(target, 0.3f, 0.33f).SetEase(Kivra::Ease::InBack);
  }
  if (callback) t.OnComplete(std::move(callback));
  return t;
}

Tween TweenHelper::DoFloat(float from, float to, float duration, std::function<void(float)> onUpdate) {
  return Tween::Float(from, to, duration, [onUpdate = std::move(onUpdate)](float v) {
    // Calling an empty std::function throws, so a missing callback is skipped and the tween just
    // runs.
    if (onUpdate) onUpdate(v);
  });
}

Tween TweenHelper::DoMoveTo(Node* target, Vec3 pos, float time) { return Tween::Move(target, pos, time); }

Tween TweenHelper::DoMoveFromTo(Node* target, Vec3 from, Vec3 to, float time) {
  target->SetPosition(from);
  return Tween::Move(target, to, time);
}

Tween TweenHelper::DoLocalMoveFromTo(Node* target, Vec3 from, Vec3 to, float time) {
  target->SetLocalPosition(from);
  return Tween::LocalMove(target, to, time);
}

Tween TweenHelper::DoScrollHorizontal(Kivra::ScrollRect* target, float endValue, float duration) {
  Kivra::Ref<Kivra::ScrollRect> ref(target);
  return Tween::To<float>([ref] { return ref ? ref->horizontalNormalizedPosition() : 0.0f; },
                          [ref](float v) {
                            if (ref) ref->SetHorizontalNormalizedPosition(v);
                          },
                          endValue, duration)
      .SetTarget(target);
}

Tween TweenHelper::DoScrollVertical(Kivra::ScrollRect* target, float endValue, float duration) {
  Kivra::Ref<Kivra::ScrollRect> ref(target);
  return Tween::To<float>([ref] { return ref ? ref->verticalNormalizedPosition() : 0.0f; },
                          [ref](float v) {
                            if (ref) ref->SetVerticalNormalizedPosition(v);
                          },
                          endValue, duration)
      .SetTarget(target);
}

Sequence TweenHelper::DoSequence() { return Sequence::Create(); }

Sequence TweenHelper::DoBezierMove(Node* target, Vec3 starPos, Vec3 p1, Vec3 p2, Vec3 endPos, int segment, float delay,
                                   float time, float delta) {
  Sequence s = Sequence::Create();
  const std::vector<Vec3> points = BezierHelper::Get3OrderPoints(starPos, p1, p2, endPos, segment);
  // With time 1, segment 4 and delta 0.05 the legs last 0.25, 0.2, 0.15 and 0.1, 0.7 in all and
  // not 1. Keep delta times the last index below time / segment, or a leg's duration drops to zero
  // or less.
  for (size_t k = 0; k < points.size(); ++k)
    s.Append(Tween::Move(target, points[k], time / float(segment) - float(k) * delta).SetEase(Kivra::Ease::Linear));
  s.SetDelay(delay);
  return s;
}

Sequence TweenHelper::DoBezierMove(Node* target, Vec3 starPos, Vec3 endPos, int segment, float delay, float time,
                                   float delta) {
  const Vec3 d = endPos - starPos;
  // From (0, 0) to (100, 80) the control points are (50, 10) and (100, 48): the path runs mostly
  // sideways first, then climbs. Both keep the start's z.
  const Vec3 p1(starPos.x + 0.5f * d.x, starPos.y + 0.125f * d.y, starPos.z);
  const Vec3 p2(starPos.x + d.x, starPos.y + 0.6f * d.y, starPos.z);
  return DoBezierMove(target, starPos, p1, p2, endPos, segment, delay, time, delta);
}

Tween TweenHelper::Delay(float time, std::function<void()> call, Kivra::Object* link) {
  // The value goes nowhere; the tween serves as a clock for its completion callback.
  Tween t = Tween::Float(0, 1, time, [](float) {});
  if (call) t.OnComplete(std::move(call));
  if (link) t.SetLink(link);
  return t;
}

Tween TweenHelper::AddTimer(int loop, float intervalTime, std::function<void()> call, Kivra::Object* link,
                            bool isImmeExecute) {
  // Must come before the move below, which empties call. This run is extra: 3 loops give 4 calls.
  if (isImmeExecute && call) call();
  Tween t = Tween::Float(0, 1, intervalTime, [](float) {}).SetUnscaledTime().SetLoops(loop);
  if (call) t.OnStepComplete(std::move(call));
  if (link) t.SetLink(link);
  return t;
}

}  // namespace ZorvFramework
