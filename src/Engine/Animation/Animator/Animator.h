#pragma once
// Plays a controller's states on its node: parameters and triggers move it
// between states, with cross-fades. Disabling it freezes the animated values
// where they are; enabling it again starts over from the default state.
//
//   animator->SetEnabled(true);
//   animator->ResetTrigger("Fly");
//   animator->SetTrigger("Fly");
//   animator->Play("Fly");
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator/AnimatorController.h"
#include "Engine/Animation/Clip/PropertyPath.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
KIVRA_ENUM_NAMES(AnimatorUpdateMode, Normal, UnscaledTime)

class Animator final : public Component, public Animated {
  KIVRA_COMPONENT(Animator, Component, controller, speed, updateMode)
 public:
  Own<AnimatorController> controller;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  struct StateInfo {
    std::string_view name;
    std::string_view tag;
    float normalizedTime = 0;  // past 1 once a state has played through
    float length = 0;          // seconds of its clip
    bool loop = false;
    bool valid = false;
    bool IsName(std::string_view n) const { return valid && name == n; }
    bool IsTag(std::string_view t) const { return valid && tag == t; }
  };

  // Parameters; unknown names are logged and ignored.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;

  // Jumps to a state at a normalised time, ending any cross-fade.
  bool Play(std::string_view state, float normalizedTime = 0);
  // Cross-fades to a state over `seconds`.
  bool CrossFade(std::string_view state, float seconds, float normalizedTime = 0);
  bool HasState(std::string_view state) const;
  StateInfo GetCurrentStateInfo() const;
  StateInfo GetNextStateInfo() const;
  bool IsInTransition() const { return next_.state >= 0; }
  // Advances by `dt` and writes at once (0 samples where it stands).
  void Evaluate(float dt);
  // Binds the clips' properties again, after the tree below changed.
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;
  void AnimationUpdate(float dt, float unscaledDt) override;

 private:
  struct Playing {
    int state = -1;
    double time = 0;  // seconds into the state
    double eventsFrom = -1;
  };
  struct ParamValue {
    float value = 0;  // bools and triggers 0 or 1
  };
  void Reset();
  void BindAll();
  bool ConditionsMet(const AnimatorTransition& t) const;
  bool ExitReached(const AnimatorTransition& t, double prevNorm, double norm) const;
  void Enter(Playing& p, int state, float normalizedTime);
  double Norm(const Playing& p) const;
  double ClipTime(const Playing& p) const;
  void Advance(Playing& p, float dt);
  void Write();
  void Fire(Playing& p);
  int Param(std::string_view name, AnimatorParameterType type) const;
  StateInfo Info(const Playing& p) const;

  const AnimatorController* bound_ = nullptr;  // what the bindings were made for
  std::vector<PropertyPath> bindings_;         // one per animated property
  std::vector<std::vector<int>> curveMaps_;    // per state: curve -> binding
  // Per state: each binding it writes with the curve that writes it last, by
  // binding, the order in which a state alone is written.
  std::vector<std::vector<std::pair<int, int>>> writeOrders_;
  std::vector<float> from_, to_;
  std::vector<uint8_t> hasFrom_, hasTo_;
  std::vector<ParamValue> params_;
  Playing current_, next_;
  float fadeDuration_ = 0, fadeElapsed_ = 0;
  bool enabledBefore_ = false;
};

}  // namespace Kivra
