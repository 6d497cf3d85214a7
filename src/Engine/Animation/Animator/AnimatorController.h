#pragma once
// An animator's states, the transitions between them and the parameters that
// drive those. One layer; its JSON form is in docs/animation.md.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Core/EnumNames.h"

namespace Kivra {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
KIVRA_ENUM_NAMES(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;  // bools and ints too
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  int parameter = -1;
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;   // normalised
  float duration = 0;   // seconds of cross-fade
  float offset = 0;     // normalised start in the destination
  bool toSelf = false;  // a from-any transition may restart its own state
};

struct AnimatorState {
  std::string name;
  Own<AnimationClip> clip;  // null: holds nothing, lasts a second
  float speed = 1;
  bool loop = false;
  std::string tag;
  float length() const { return clip ? clip->length : 1; }
};

class AnimatorController final : public Object {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // Clips named by a string come from the installed lookup; a clip may also be
  // written inline. Null with the reason when malformed.
  static Own<AnimatorController> FromValue(const Value& v, std::string* error = nullptr, std::string name = {});
  static Own<AnimatorController> FromJson(std::string_view text, std::string* error = nullptr, std::string name = {});
};

}  // namespace Kivra
