#pragma once
// Ready-made tweens: scale, pop-in and pop-out, breathing loops, moves,
// Bezier flights, typewriter text, scroll views, value tweens and timers.
// Each starts at once and returns its tween, to chain, await or kill.
#include <functional>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Tween/Tween.h"

namespace Kivra {
class Node;
class Text;
class UIImage;
class ScrollRect;
}  // namespace Kivra

namespace ZorvFramework {

class TweenHelper {
 public:
  // Shows `context` a character at a time, `speed` seconds apart; empty for
  // no label or no text.
  static Kivra::Tween DoText(Kivra::Text* label, const std::string& context, float speed);
  static Kivra::Tween DoBreathAlpha(Kivra::UIImage* img, float dstValue, float duration, int loop);
  static Kivra::Tween DoBreathScale(Kivra::Node* target, float dstValue, float duration, int loop);
  static Kivra::Tween DoScale(Kivra::Node* target, float dstValue, float duration);
  static Kivra::Tween DoScaleFromTo(Kivra::Node* target, float orgValue, float dstValue, float duration);
  // Show: from 0.5 up to 1 with an overshoot over `duration`. Hide: down to
  // 0.3 in 0.33 s whatever `duration` says.
  static Kivra::Tween DoPopAnim(Kivra::Node* target, bool show, float duration, std::function<void()> callback = {});
  static Kivra::Tween DoFloat(float from, float to, float duration, std::function<void(float)> onUpdate);
  static Kivra::Tween DoMoveTo(Kivra::Node* target, Kivra::Vec3 pos, float time);
  static Kivra::Tween DoMoveFromTo(Kivra::Node* target, Kivra::Vec3 from, Kivra::Vec3 to, float time);
  static Kivra::Tween DoLocalMoveFromTo(Kivra::Node* target, Kivra::Vec3 from, Kivra::Vec3 to, float time);
  // From wherever the view is now.
  static Kivra::Tween DoScrollHorizontal(Kivra::ScrollRect* target, float endValue, float duration);
  static Kivra::Tween DoScrollVertical(Kivra::ScrollRect* target, float endValue, float duration);
  static Kivra::Sequence DoSequence();
  // A cubic flight in `segment` linear legs (the start itself is not a leg's
  // end); each leg is `delta` shorter than the one before.
  static Kivra::Sequence DoBezierMove(Kivra::Node* target, Kivra::Vec3 starPos, Kivra::Vec3 p1, Kivra::Vec3 p2,
                                      Kivra::Vec3 endPos, int segment, float delay, float time, float delta);
  // The same with control points made from the start and the end.
  static Kivra::Sequence DoBezierMove(Kivra::Node* target, Kivra::Vec3 starPos, Kivra::Vec3 endPos, int segment,
                                      float delay, float time, float delta);
  // Calls `call` after `time`; dies with `link` when one is given.
  static Kivra::Tween Delay(float time, std::function<void()> call, Kivra::Object* link = nullptr);
  // Calls `call` after each of `loop` intervals of real time, and once at
  // once when `isImmeExecute`.
  static Kivra::Tween AddTimer(int loop, float intervalTime, std::function<void()> call, Kivra::Object* link = nullptr,
                               bool isImmeExecute = false);
};

}  // namespace ZorvFramework
