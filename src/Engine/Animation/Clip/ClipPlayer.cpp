/*
 * Advances clips on its node at each AnimationUpdate and writes their curves. A distinct clip gets
 * one State, created on demand by EnsureStates, that holds its time, its bindings and how far its
 * events have been sent. An update moves the time on, samples, and fires events last, because
 * their handlers may change or destroy this player.
 */
#include "Engine/Animation/Clip/ClipPlayer.h"

#include <cmath>

#include "Engine/Scene/Node.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(ClipPlayer)

void ClipPlayer::EnsureStates() {
  auto known = [this](const AnimationClip* c) {
    for (auto& s : states_)
      if (s.clip.Get() == c) return true;
    return false;
  };
  if (clip && !known(clip.Get())) states_.emplace_back(clip);
  for (auto& c : clips)
    if (c && !known(c.Get())) states_.emplace_back(c);
}

void ClipPlayer::AddClip(Own<AnimationClip> c) {
  if (!c) return;
  clips.push_back(c);
  EnsureStates();
}

// Picks up clips set since the last call first. The answer points into states_, so adding a clip
// later can invalidate it.
ClipPlayer::State* ClipPlayer::state(std::string_view name) {
  EnsureStates();
  for (auto& s : states_)
    if (name.empty() ? s.clip == clip : s.clip->name == name) return &s;
  return nullptr;
}

AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
  if (clip && clip->name == name) return clip.Get();
  for (auto& c : clips)
    if (c && c->name == name) return c.Get();
  return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
  State* s = state(name);
  if (!s) return false;
  for (auto& other : states_)
    if (&other != s) other.playing = false;
  if (!s->playing) {
    s->playing = true;
    s->time = 0;
    // -1 makes the first update include events at time 0.
    s->eventsFrom = -1;
  }
  return true;
}

void ClipPlayer::Stop() {
  for (auto& s : states_) {
    s.playing = false;
    s.time = 0;
  }
}

void ClipPlayer::Stop(std::string_view name) {
  if (State* s = state(name)) {
    s->playing = false;
    s->time = 0;
  }
}

bool ClipPlayer::IsPlaying() const {
  for (auto& s : states_)
    if (s.playing) return true;
  return false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  for (auto& s : states_)
    if (s.playing && s.clip->name == name) return true;
  return false;
}

// The clip's own mode comes first, then the player's, and last the clip's loop flag, so the answer
// is never Default.
WrapMode ClipPlayer::WrapOf(const State& s) const {
  if (s.clip->wrapMode != WrapMode::Default) return s.clip->wrapMode;
  if (wrapMode != WrapMode::Default) return wrapMode;
  return s.clip->loop ? WrapMode::Loop : WrapMode::Once;
}

void ClipPlayer::Bind(State& s) {
  if (s.bound) return;
  s.clip->Bind(node(), s.bindings);
  s.bound = true;
}

void ClipPlayer::Sample() {
  for (auto& s : states_) {
    if (!s.playing) continue;
    Bind(s);
    const double len = s.length();
    double t = s.time;
    switch (WrapOf(s)) {
      case WrapMode::Loop:
        t = len > 0 ? std::fmod(t, len) : 0;
        break;
      case WrapMode::PingPong: {
        // Up and back takes 2 * len: with len 2 and time 3, p is 3 and the clip is sampled at 1.
        const double p = len > 0 ? std::fmod(t, 2 * len) : 0;
        t = p > len ? 2 * len - p : p;
        break;
      }
      default:
        t = std::min(t, len);
    }
    s.clip->Sample(float(t), s.bindings);
  }
}

void ClipPlayer::OnEnable() {
  EnsureStates();
  AnimationSystem::Get().Add(this, this);
  if (playAutomatically && clip) Play();
}

void ClipPlayer::OnDisable() { AnimationSystem::Get().Remove(this); }

void ClipPlayer::AnimationUpdate(float dt, float) {
  Ref<ClipPlayer> self(this);
  // Goes by index and looks the state up again after the events, because a handler may add a clip
  // and so move the vector's elements.
  for (size_t i = 0; i < states_.size(); ++i) {
    State& s = states_[i];
    if (!s.playing) continue;
    s.time += double(dt) * s.speed;
    const double len = s.length();
    const WrapMode wrap = WrapOf(s);
    bool finished = false;
    if ((wrap == WrapMode::Once || wrap == WrapMode::ClampForever) && s.time >= len) {
      // Pinning the time to the end lets the last pose be written and the events up to it be sent
      // before a Once clip stops. ClampForever stays playing there.
      s.time = len;
      finished = wrap == WrapMode::Once;
    }
    Sample();
    // Events: each pass over the clip once, looped ones round the end.
    const double from = s.eventsFrom;
    const Own<AnimationClip> c = s.clip;
    if (wrap == WrapMode::Loop && len > 0) {
      // One call per pass touched by this update. With len 2, from 1.5 and time 4.5 the spans are
      // (1.5, 2], [0, 2] and [0, 0.5]; -1 for a pass begun in this update includes its events at
      // time 0.
      const double a = from < 0 ? -1 : from, b = s.time;
      double cycle = std::floor(std::max(a, 0.0) / len);
      while (cycle * len <= b && self) {
        const double lo = a - cycle * len, hi = std::min(b - cycle * len, len);
        c->FireEvents(cycle * len > a ? -1 : lo, hi, node());
        cycle += 1;
      }
    } else if (wrap != WrapMode::PingPong) {
      c->FireEvents(from, std::min(s.time, len), node());
    }
    if (!self) return;  // an event destroyed it
    if (i < states_.size() && states_[i].clip == c) {
      states_[i].eventsFrom = states_[i].time;
      if (finished) {
        states_[i].playing = false;
        states_[i].time = 0;
      }
    }
  }
}

}  // namespace Kivra
