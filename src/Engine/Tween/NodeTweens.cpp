// The node shortcuts of Tween: moves, rotations, scales and shakes.
#include <cmath>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"

namespace Kivra {

namespace {

// Shared by the property shortcuts below. The getters and setters capture a bare node pointer, so
// the target matters: TweenCore::LifeOk stops a tween whose target is gone before they run again.
// A null node is reported and gives an empty handle.
template <class T>
Tween On(Node* node, std::function<T()> get, std::function<void(T)> set, T to, float seconds) {
  if (!node) {
    detail::ReportTweenMisuse("a node tween needs a node");
    return {};
  }
  return Tween::To<T>(std::move(get), std::move(set), to, seconds).SetTarget(node);
}

// Rotation about z only, in degrees, read without wrapping surprises.
float ZOf(Quat q) { return glm::degrees(2 * std::atan2(q.z, q.w)); }
// Builds a pure z rotation, so writing it back drops any tilt about x or y.
Quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)); }

// Moves a value along a random zigzag around where it started. Startup lays out all the offsets
// once and Apply only interpolates between them, so seeking to the same time gives the same
// offset. The first and last offsets are zero, which brings the value back to its base.
class ShakeTween final : public detail::TweenCore {
 public:
  std::function<Vec3()> get;
  std::function<void(Vec3)> set;
  Vec3 strength{0};
  // Swings per second, multiplied by the duration in Startup.
  int vibrato = 10;
  // Degrees by which each swing may stray, either way, from the exact opposite of the one before.
  float randomness = 90;
  bool fadeOut = true;

  // Keeps the swings evenly paced unless an ease is set; TweenRunner::Add leaves a Linear fallback
  // as it is.
  ShakeTween() { fallbackEase = Ease::Linear; }

 protected:
  bool Startup() override {
    base_ = get();
    // At least 2 segments, so one point lies off the base. Vibrato 10 over 0.5 s gives 5 segments
    // and 6 points, of which 1 to 4 are random.
    const int n = std::max(2, int(std::lround(float(vibrato) * duration)));
    points_.assign(size_t(n) + 1, Vec3(0));
    float angle = Random::Current().Range(0.0f, 360.0f);
    for (int i = 1; i < n; ++i) {
      // With 5 segments the fade scales the swings by 0.8, 0.6, 0.4 and 0.2.
      const float size = fadeOut ? 1 - float(i) / float(n) : 1;
      const float a = glm::radians(angle);
      // z shares the cosine with x, so a shake along z alone, as ShakeRotation asks for, still
      // swings both ways.
      points_[size_t(i)] = size * Vec3(strength.x * std::cos(a), strength.y * std::sin(a), strength.z * std::cos(a));
      // Roughly back the other way each time, so it shakes instead of drifting.
      angle += 180 + Random::Current().Range(-randomness, randomness);
    }
    return true;
  }
  bool Apply(float local, int, bool, bool) override {
    const float r = EasedRatio(duration > 0 ? local / duration : 1);
    const float s = r * float(points_.size() - 1);
    // At the end s equals the last index; the cap keeps points_[i + 1] valid. With 6 points s is
    // 5, so i is 4 and f is 1, which lands on the zero offset.
    const size_t i = std::min(size_t(s), points_.size() - 2);
    const float f = s - float(i);
    set(base_ + glm::mix(points_[i], points_[i + 1], f));
    return true;
  }

 private:
  Vec3 base_{0};
  std::vector<Vec3> points_;
};

Tween Shake(Node* node, float seconds, Vec3 strength, int vibrato, float randomness, bool fadeOut,
            std::function<Vec3()> get, std::function<void(Vec3)> set) {
  if (!node) {
    detail::ReportTweenMisuse("a node tween needs a node");
    return {};
  }
  auto core = Make<ShakeTween>();
  core->get = std::move(get);
  core->set = std::move(set);
  core->strength = strength;
  core->vibrato = vibrato;
  core->randomness = randomness;
  core->fadeOut = fadeOut;
  // A negative time counts as 0, and Apply then goes straight to the last point.
  core->duration = std::max(seconds, 0.0f);
  return Tween::Start(std::move(core)).SetTarget(node);
}

// The node's position, or with `Local` its local position.
template <bool Local>
Vec3 PositionOf(Node* n) {
  if constexpr (Local)
    return n->localPosition();
  else
    return n->position();
}
template <bool Local>
void SetPositionOf(Node* n, Vec3 p) {
  if constexpr (Local)
    n->SetLocalPosition(p);
  else
    n->SetPosition(p);
}

// One coordinate of that position, the others kept.
template <bool Local>
Tween MoveAxis(Node* n, int axis, float to, float seconds) {
  return On<float>(
      n, [n, axis] { return PositionOf<Local>(n)[axis]; },
      [n, axis](float v) {
        // Reads the position afresh on each step, so a MoveX and a MoveY can run on one node
        // together without undoing each other.
        Vec3 p = PositionOf<Local>(n);
        p[axis] = v;
        SetPositionOf<Local>(n, p);
      },
      to, seconds);
}

}  // namespace

Tween Tween::Move(Node* n, Vec3 to, float s) {
  return On<Vec3>(n, [n] { return n->position(); }, [n](Vec3 v) { n->SetPosition(v); }, to, s);
}
Tween Tween::MoveX(Node* n, float to, float s) { return MoveAxis<false>(n, 0, to, s); }
Tween Tween::MoveY(Node* n, float to, float s) { return MoveAxis<false>(n, 1, to, s); }
Tween Tween::LocalMove(Node* n, Vec3 to, float s) {
  return On<Vec3>(n, [n] { return n->localPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, to, s);
}
Tween Tween::LocalMoveX(Node* n, float to, float s) { return MoveAxis<true>(n, 0, to, s); }
Tween Tween::LocalMoveY(Node* n, float to, float s) { return MoveAxis<true>(n, 1, to, s); }
// Angles are blended as plain numbers: from 0 to 350 turns 350 degrees forward, not 10 back.
Tween Tween::Rotate(Node* n, float z, float s) {
  return On<float>(n, [n] { return ZOf(n->rotation()); }, [n](float v) { n->SetRotation(AboutZ(v)); }, z, s);
}
Tween Tween::LocalRotate(Node* n, float z, float s) {
  return On<float>(n, [n] { return ZOf(n->localRotation()); }, [n](float v) { n->SetLocalRotation(AboutZ(v)); }, z, s);
}
Tween Tween::Scale(Node* n, float to, float s) { return Scale(n, Vec3(to), s); }
Tween Tween::Scale(Node* n, Vec3 to, float s) {
  return On<Vec3>(n, [n] { return n->localScale(); }, [n](Vec3 v) { n->SetLocalScale(v); }, to, s);
}
Tween Tween::ScaleX(Node* n, float to, float s) {
  return On<float>(
      n, [n] { return n->localScale().x; },
      [n](float x) {
        // Read at each step for the same reason as in MoveAxis: ScaleX and ScaleY can overlap.
        Vec3 v = n->localScale();
        n->SetLocalScale({x, v.y, v.z});
      },
      to, s);
}
Tween Tween::ScaleY(Node* n, float to, float s) {
  return On<float>(
      n, [n] { return n->localScale().y; },
      [n](float y) {
        Vec3 v = n->localScale();
        n->SetLocalScale({v.x, y, v.z});
      },
      to, s);
}

// Shakes the local position, so a moving parent still carries the node along.
Tween Tween::ShakePosition(Node* n, float s, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(
      n, s, strength, vibrato, randomness, fadeOut, [n] { return n->localPosition(); },
      [n](Vec3 v) { n->SetLocalPosition(v); });
}
// The angle travels in the z of a Vec3 to fit Shake; x and y stay 0 and are ignored when setting.
Tween Tween::ShakeRotation(Node* n, float s, float degrees, int vibrato, float randomness, bool fadeOut) {
  return Shake(
      n, s, Vec3(0, 0, degrees), vibrato, randomness, fadeOut, [n] { return Vec3(0, 0, ZOf(n->localRotation())); },
      [n](Vec3 v) { n->SetLocalRotation(AboutZ(v.z)); });
}
// Strength is added to the scale, not multiplied: 0.2 on a scale of 1 swings between 0.8 and 1.2.
Tween Tween::ShakeScale(Node* n, float s, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(
      n, s, strength, vibrato, randomness, fadeOut, [n] { return n->localScale(); },
      [n](Vec3 v) { n->SetLocalScale(v); });
}

}  // namespace Kivra
