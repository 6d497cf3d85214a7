#pragma once
// A timeline: tracks laid over time, each on a node below the player: clips
// that animate it, spans in which it is active, and events. A TimelinePlayer
// plays one when its node becomes active (unless told not to).
#include <string>
#include <vector>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Animation/Clip/PropertyPath.h"
#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

// At the end: stop there, hold the last frame while still playing, or loop.
enum class TimelineWrap { None, Hold, Loop };
KIVRA_ENUM_NAMES(TimelineWrap, None, Hold, Loop)

struct TimelineClip {
  double start = 0;
  double duration = 0;
  Own<AnimationClip> clip;  // null on an activation track
  float speed = 1;
  double clipIn = 0;  // where in the clip it begins
};

struct TimelineTrack {
  enum class Kind { Animation, Activation, Event };
  Kind kind = Kind::Animation;
  std::string target;  // node path below the player; empty for its own node
  std::vector<TimelineClip> clips;
  std::vector<ClipEvent> events;  // on an event track
};
KIVRA_ENUM_NAMES(TimelineTrack::Kind, Animation, Activation, Event)

class TimelineAsset final : public Object {
 public:
  std::string name;
  double duration = 0;
  TimelineWrap wrap = TimelineWrap::None;
  std::vector<TimelineTrack> tracks;

  static Own<TimelineAsset> FromValue(const Value& v, std::string* error = nullptr, std::string name = {});
  static Own<TimelineAsset> FromJson(std::string_view text, std::string* error = nullptr, std::string name = {});
};

class TimelinePlayer final : public Component, public Animated {
  KIVRA_COMPONENT(TimelinePlayer, Component, timeline, playOnAwake, unscaledTime)
 public:
  Own<TimelineAsset> timeline;
  bool playOnAwake = true;  // plays each time the node becomes active
  bool unscaledTime = false;

  void Play();  // from the start
  void Stop();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool isPlaying() const { return playing_ && !paused_; }
  double time() const { return time_; }
  double duration() const { return timeline ? timeline->duration : 0; }
  // Moves to `t` and writes what the tracks say there.
  void SetTime(double t);
  Event<> stopped;  // at the end of a timeline that does not hold or loop

  void OnEnable() override;
  void OnDisable() override;
  void AnimationUpdate(float dt, float unscaledDt) override;

 private:
  struct Bound {
    Ref<Node> target;
    std::vector<std::vector<PropertyPath>> clips;  // per timeline clip
  };
  void BindAll();
  void Evaluate(double from, double to);
  std::vector<Bound> bound_;
  const TimelineAsset* boundTo_ = nullptr;
  double time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace Kivra
