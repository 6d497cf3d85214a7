#pragma once
// The animation phase's list of players (clips, animators, timelines,
// skeletons, particles). A player joins when enabled and leaves when disabled,
// so a disabled one holds its values where they are.
#include <vector>

#include "Engine/Core/Object.h"

namespace Kivra {

class Component;

class Animated {
 public:
  // `dt` is the frame's scaled time, `unscaledDt` its real time.
  virtual void AnimationUpdate(float dt, float unscaledDt) = 0;

 protected:
  ~Animated() = default;
};

class AnimationSystem {
 public:
  static AnimationSystem& Get();
  AnimationSystem();
  ~AnimationSystem();
  void Add(Component* owner, Animated* player);
  void Remove(const Component* owner);
  void Update();
  size_t Count() const;

 private:
  // Each entry keeps its player's memory, so that the loop reads the alive
  // flag from the player it calls anyway rather than from its life block.
  struct Entry {
    Own<Component> owner;
    Animated* player;
    bool removed;
  };
  void Compact();
  std::vector<Entry> entries_;
  size_t removed_ = 0;  // marked since the last compaction
  int hook_ = 0;
  int depth_ = 0;
};

}  // namespace Kivra
