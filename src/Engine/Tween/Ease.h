#pragma once
// Easing functions: progress in [0, 1] to eased progress. The named ones follow
// the published easing equations; Flash blinks between start and end.
#include "Engine/Core/EnumNames.h"

namespace Kivra {

enum class Ease {
  Unset,  // the tween's default: OutQuad for tweens, Linear for sequences
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};
KIVRA_ENUM_NAMES(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                 InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
                 InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce,
                 OutBounce, InOutBounce, Flash, InFlash, OutFlash, InOutFlash)

// The extra numbers of Back (overshoot), Elastic (amplitude, period) and Flash
// (number of flashes).
struct EaseParams {
  static constexpr float kOvershoot = 1.70158f;
  float overshoot = kOvershoot;
  float period = 0;
};

float Evaluate(Ease ease, float t, const EaseParams& params = {});

}  // namespace Kivra
