#pragma once
// Animations on numbered tracks: each track plays one entry at a time, queues
// more, and mixes from one to the next. Higher tracks are applied over lower.
//
//   auto* entry = state.SetAnimation(0, "good", false);
//   entry->complete.Add(this, [this](TrackEntry*) { Hide(); });
//
// Start, complete, end and event notices are sent after the update that
// caused them, so a listener may set animations freely.
#include <string_view>
#include <vector>

#include "Engine/Animation/Skeleton/Skeleton.h"
#include "Engine/Core/BlockPool.h"
#include "Engine/Core/Delegate.h"

namespace Kivra {

class TrackEntry final : public Object {
 public:
  // One is made each time an animation is set, so they come from kept blocks.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

  const SkeletonAnimation* animation = nullptr;  // null: the empty animation
  int track = 0;
  bool loop = false;
  float delay = 0;      // seconds before it starts, once it is current
  float trackTime = 0;  // seconds it has played
  float timeScale = 1;
  float mixDuration = 0;
  float alpha = 1;

  std::string_view name() const { return animation ? std::string_view(animation->name) : "<empty>"; }
  float duration() const { return animation ? animation->duration : 0; }
  // Where in the animation it stands.
  float AnimationTime() const;
  bool IsComplete() const { return trackTime >= duration(); }

  Event<TrackEntry*> start, complete, end;
  Event<TrackEntry*, const SkeletonEvent&> event;

 private:
  friend class AnimationState;
  Own<TrackEntry> next_;
  Own<TrackEntry> mixingFrom_;
  float mixTime_ = 0;
  float lastTime_ = -1;
  bool started_ = false;
};

class AnimationState {
 public:
  // Room for a track and a few notices, so the first animation set does not grow them.
  explicit AnimationState(const SkeletonData* data) : data_(data) {
    tracks_.reserve(1);
    notices_.reserve(8);
  }
  ~AnimationState();

  // Null, logged, when there is no such animation.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // After the entries queued on the track: `delay` seconds after the last
  // one starts, or with delay <= 0 that much before it ends.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();

  float timeScale = 1;
  // Seconds of mixing between two animations (the data's table, else this).
  float MixFor(const SkeletonAnimation* from, const SkeletonAnimation* to) const;

  void Update(float dt);
  // Poses the skeleton: each track over the last, each entry mixed in from
  // the one before.
  void Apply(Skeleton& skeleton) const;
  // Poses one animation at a time with full weight, as for a first frame.
  static void ApplyAnimation(const SkeletonAnimation& a, Skeleton& skeleton, float time, bool loop, float alpha);

  Event<TrackEntry*> start, complete, end;
  Event<TrackEntry*, const SkeletonEvent&> event;

 private:
  struct Notice {
    enum Kind { Start, Complete, End, Fire } kind;
    Own<TrackEntry> entry;
    const SkeletonEvent* ev;
  };
  TrackEntry* NewEntry(int track, std::string_view name, bool loop, bool* ok);
  void SetCurrent(int track, Own<TrackEntry> entry);
  void Advance(TrackEntry& e, float dt);
  void EndEntry(const Own<TrackEntry>& e);
  void Drain();
  const SkeletonData* data_;
  std::vector<Own<TrackEntry>> tracks_;
  std::vector<Notice> notices_;
  bool draining_ = false;
};

}  // namespace Kivra
