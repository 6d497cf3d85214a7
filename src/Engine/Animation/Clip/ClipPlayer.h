#pragma once
// Plays clips by name on its node, one at a time, each with its own time and
// speed, wrapping as its wrap mode says.
//
//   player->Play("getTick");
//   player->state("glow")->speed = 0;  // holds where it is
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Animation/Clip/PropertyPath.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

class ClipPlayer final : public Component, public Animated {
  KIVRA_COMPONENT(ClipPlayer, Component, clip, clips, playAutomatically, wrapMode)
 public:
  Own<AnimationClip> clip;  // the default one, played automatically
  std::vector<Own<AnimationClip>> clips;
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;  // for clips whose own is Default

  struct State {
    explicit State(Own<AnimationClip> c) : clip(std::move(c)) {}
    Own<AnimationClip> clip;
    double time = 0;
    float speed = 1;
    bool playing = false;
    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? float(time / length()) : 0; }
    void SetNormalizedTime(float t) { time = double(t) * length(); }

   private:
    friend class ClipPlayer;
    std::vector<PropertyPath> bindings;
    double eventsFrom = -1;
    bool bound = false;
  };

  // Plays the named clip (the default one without a name), stopping the
  // others. One already playing goes on; a stopped one starts from 0.
  // False when there is no such clip.
  bool Play(std::string_view name = {});
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  State* state(std::string_view name);
  AnimationClip* GetClip(std::string_view name) const;
  void AddClip(Own<AnimationClip> c);
  // Writes the playing clip at its current time, now.
  void Sample();

  void OnEnable() override;
  void OnDisable() override;
  void AnimationUpdate(float dt, float unscaledDt) override;

 private:
  void EnsureStates();
  void Bind(State& s);
  WrapMode WrapOf(const State& s) const;
  std::vector<State> states_;
};

}  // namespace Kivra
