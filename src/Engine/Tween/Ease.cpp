/*
 * Turns linear progress into eased progress through one switch in Evaluate, with helpers for the
 * bounce, elastic and flash families. Progress outside 0 to 1 is pinned first, so the formulas see
 * only values strictly between. The overshoot parameter changes meaning with the family: pull-back
 * for Back, amplitude for Elastic, number of blinks for Flash. In between, Back and Elastic may
 * leave the 0 to 1 range, so callers must accept such values.
 */
#include "Engine/Tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kivra {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

// Four parabolas that meet at height 1. At t = 2 / d the second arc is 0.5 / d from its centre, so
// it gives 0.25 + 0.75 = 1, and the third gives 0.0625 + 0.9375 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// An amplitude below 1 cannot reach the end value, so it is raised to 1.
void ElasticShape(float& a, float p, float& s) {
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    // Picks the shift at which a * sin(s * 2pi / p) is 1, so the wave starts exactly one unit from
    // its target. With a = 1 this is the p / 4 above.
    s = p / kTwoPi * std::asin(1 / a);
  }
}

// Triangle blinks: 2n - 1 half-waves between 0 and 1, so it always ends at 1.
// In blinks harder toward the end, Out at the start, InOut in the middle.
float Flash(float t, float count, int mode) {
  // The default overshoot of 1.70158 rounds to 2 blinks, so 3 half-waves: w is 1 at t = 1/3, 0 at
  // 2/3 and 1 at the end. Counts below 1 become 1, a plain ramp.
  const float n = std::max(1.0f, std::round(count));
  const float halves = 2 * n - 1;
  const float s = t * halves;
  // Progress just under 1 can round up to s == halves; the cap keeps it in the last half-wave,
  // which rises to 1.
  const float k = std::min(std::floor(s), halves - 1);
  const float f = s - k;
  const float w = int(k) % 2 == 0 ? f : 1 - f;
  float weight = 1;  // how much of the blink shows against a plain ramp
  if (mode == 1) weight = t;
  if (mode == 2) weight = 1 - t;
  if (mode == 3) weight = 1 - std::abs(2 * t - 1);
  // Weight 0 gives the ramp t and weight 1 the full blink w. With 2 blinks at t = 1/3, InFlash
  // gives 1/3 + 2/3 * 1/3 = 5/9 and OutFlash 7/9.
  return t + (w - t) * weight;
}
}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& params) {
  // Some formulas miss their ends, such as InExpo, which gives 2^-10 at 0. Pinning makes each ease
  // start at exactly 0 and finish at exactly 1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = params.overshoot;
  switch (ease) {
    // TweenCore::EasedRatio replaces Unset with its fallback before calling; a direct call gets a
    // linear ease.
    case Ease::Unset:
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      const float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      const float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    case Ease::InExpo:
      return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 0.5f * (2 - std::pow(2.0f, -20 * t + 10));
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      const float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      const float u = 2 * t;
      if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
      const float v = u - 2;
      return 0.5f * (std::sqrt(1 - v * v) + 1);
    }
    case Ease::InElastic: {
      float a = s, sh = 0;
      const float p = params.period > 0 ? params.period : 0.3f;
      ElasticShape(a, p, sh);
      const float u = t - 1;
      return -(a * std::pow(2.0f, 10 * u) * std::sin((u - sh) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      float a = s, sh = 0;
      const float p = params.period > 0 ? params.period : 0.3f;
      ElasticShape(a, p, sh);
      return a * std::pow(2.0f, -10 * t) * std::sin((t - sh) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      float a = s, sh = 0;
      const float p = params.period > 0 ? params.period : 0.45f;
      ElasticShape(a, p, sh);
      const float u = 2 * t - 1;
      // Both halves meet at 0.5 when u is 0, because ElasticShape makes the sine term there equal
      // to -1.
      if (u < 0) return -0.5f * (a * std::pow(2.0f, 10 * u) * std::sin((u - sh) * kTwoPi / p));
      return a * std::pow(2.0f, -10 * u) * std::sin((u - sh) * kTwoPi / p) * 0.5f + 1;
    }
    case Ease::InBack:
      // Negative while t < s / (s + 1), about 0.63 by default; at t = 0.5 it gives about -0.088.
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      const float k = s * 1.525f;
      float u = 2 * t;
      if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
      u -= 2;
      return 0.5f * (u * u * ((k + 1) * u + k) + 2);
    }
    case Ease::InBounce:
      // OutBounce flipped in both time and value, so the small bounces come first.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
    case Ease::Flash:
      return Flash(t, s, 0);
    case Ease::InFlash:
      return Flash(t, s, 1);
    case Ease::OutFlash:
      return Flash(t, s, 2);
    case Ease::InOutFlash:
      return Flash(t, s, 3);
  }
  return t;
}

}  // namespace Kivra
