#pragma once
#include <string_view>
#include <vector>

#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Math.h"

namespace ZorvFramework {

class ColorHelper {
 public:
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red",
  // "darkblue"...); white for anything else.
  static Kivra::Color GetColor(std::string_view hexColorStr);
};

// A palette kept as data; nothing in the code reads one.
struct ColorConfig {
  std::vector<Kivra::Color> colors;
  KIVRA_FIELDS(ColorConfig, colors)
};

class AnimatorHelper {
 public:
  // Seconds of the first clip of that name among the controller's states; 0
  // when none has it.
  static float GetAnimatorLength(const Kivra::Animator* animator, std::string_view name);
};

}  // namespace ZorvFramework
