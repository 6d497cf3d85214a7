#include "Engine/Animation/AnimationSystem.h"

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Component.h"

namespace Kivra {

AnimationSystem& AnimationSystem::Get() {
  Engine& engine = Engine::Get();
  if (auto* s = engine.FindSingleton<AnimationSystem>()) return *s;
  return *engine.AdoptSingleton(std::make_shared<AnimationSystem>());
}

AnimationSystem::AnimationSystem() {
  // After the tweens (order 0): a clip writes last, as after any update.
  hook_ = Engine::Get().AddPhaseHook(FramePhase::Animation, [this] { Update(); }, 10);
}

AnimationSystem::~AnimationSystem() {
  if (Engine* e = Engine::TryGet()) e->RemovePhaseHook(hook_);
}

void AnimationSystem::Add(Component* owner, Animated* player) {
  for (auto& e : entries_)
    if (!e.removed && e.owner.Get() == owner) return;
  entries_.push_back({Own<Component>(owner), player, false});
}

void AnimationSystem::Remove(const Component* owner) {
  // Add keeps one live entry per owner. Marking is enough: Update drops marked
  // entries at its end; erasing here made a board's teardown quadratic.
  for (auto& e : entries_)
    if (!e.removed && e.owner.Get() == owner) {
      e.removed = true;
      ++removed_;
      break;
    }
  // Without frames (tools, tests) the marks would pile up.
  if (depth_ == 0 && removed_ * 2 > entries_.size()) Compact();
}

void AnimationSystem::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.owner->IsAlive(); });
  removed_ = 0;
}

void AnimationSystem::Update() {
  const Clock& clock = Clock::Current();
  ++depth_;
  // By index: players enabled meanwhile join at the end and run this frame.
  // The entries stay in place until the end: removals meanwhile only mark them.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].removed || !entries_[i].owner->IsAlive()) continue;
    Animated* player = entries_[i].player;
    try {
      player->AnimationUpdate(clock.deltaTime(), clock.unscaledDeltaTime());
    } catch (...) {
      Log::CurrentException("animation:");
    }
  }
  --depth_;
  Compact();
}

size_t AnimationSystem::Count() const {
  size_t n = 0;
  for (auto& e : entries_)
    if (!e.removed && e.owner->IsAlive()) ++n;
  return n;
}

}  // namespace Kivra
