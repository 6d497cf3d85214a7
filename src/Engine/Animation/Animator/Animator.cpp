/*
 * Moves a controller's states forward frame by frame and writes their curves into properties of
 * the node tree. AnimationSystem calls AnimationUpdate while the animator is enabled, and that
 * leads to Evaluate, which binds if needed, advances time, picks a transition, writes the values
 * and then fires clip events. current_ is the playing state and next_ the target of a cross-fade,
 * with a state of -1 meaning none. Events come last because a handler may change the state or
 * destroy the animator.
 */
#include "Engine/Animation/Animator/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(Animator)

void Animator::OnEnable() {
  // Enabled again, it starts afresh, as the tile's animations expect.
  if (enabledBefore_ || !bound_) Reset();
  // On a first enable the state is kept if an earlier Evaluate has already bound the clips.
  enabledBefore_ = true;
  AnimationSystem::Get().Add(this, this);
}

void Animator::OnDisable() { AnimationSystem::Get().Remove(this); }

// Drops any fade and puts the parameters back to their defaults. Bindings stay, since they depend
// on the controller and the tree, not on the state.
void Animator::Reset() {
  params_.clear();
  current_ = next_ = Playing();
  if (!controller || controller->states.empty()) return;
  for (auto& p : controller->parameters) params_.push_back({p.defaultValue});
  Enter(current_, std::clamp(controller->defaultState, 0, int(controller->states.size()) - 1), 0);
}

void Animator::Rebind() { bound_ = nullptr; }

void Animator::BindAll() {
  // Only the controller's address is compared, so Rebind clears bound_ to force the work below.
  if (bound_ == controller.Get()) return;
  if (bound_ && params_.size() != controller->parameters.size()) Reset();
  bound_ = controller.Get();
  bindings_.clear();
  curveMaps_.clear();
  writeOrders_.clear();
  if (!controller) return;
  // Curves of different states on the same path and property share one binding, which lets a fade
  // mix them by index.
  std::map<std::pair<std::string, std::string>, int> index;
  for (auto& s : controller->states) {
    std::vector<int> map;
    if (s.clip)
      for (auto& c : s.clip->curves) {
        auto key = std::make_pair(c.path, c.property);
        auto it = index.find(key);
        if (it == index.end()) {
          PropertyPath p;
          p.Bind(node(), c.path, c.property);
          it = index.emplace(key, int(bindings_.size())).first;
          bindings_.push_back(p);
        }
        map.push_back(it->second);
      }
    // Walking backwards keeps the last curve of each binding: a map of {0, 1, 0} gives (0, 2), (1,
    // 1), so curve 0 is never evaluated when the state plays alone.
    std::vector<std::pair<int, int>> order;
    for (size_t c = map.size(); c-- > 0;)
      if (std::none_of(order.begin(), order.end(), [&](const auto& e) { return e.first == map[c]; }))
        order.emplace_back(map[c], int(c));
    std::sort(order.begin(), order.end());
    // Added for a state without a clip too, as both lists are indexed by state.
    writeOrders_.push_back(std::move(order));
    curveMaps_.push_back(std::move(map));
  }
  from_.assign(bindings_.size(), 0);
  to_.assign(bindings_.size(), 0);
  hasFrom_.assign(bindings_.size(), 0);
  hasTo_.assign(bindings_.size(), 0);
}

// Gives -1 for an unknown name, and also before the first Reset has filled params_. A wrong type
// is only warned about; the index is still returned and used.
int Animator::Param(std::string_view name, AnimatorParameterType type) const {
  const int i = controller ? controller->FindParameter(name) : -1;
  if (i < 0 || size_t(i) >= params_.size()) {
    Log::Errorf("animator on \"{}\": no parameter \"{}\"", this->name(), name);
    return -1;
  }
  if (controller->parameters[size_t(i)].type != type)
    Log::Warningf("animator on \"{}\": \"{}\" is a {}", this->name(), name,
                  EnumName(controller->parameters[size_t(i)].type));
  return i;
}

// The trigger stays set across frames until a transition uses it, ResetTrigger clears it or Reset
// restores the default.
void Animator::SetTrigger(std::string_view n) {
  if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) params_[size_t(i)].value = 1;
}
void Animator::ResetTrigger(std::string_view n) {
  if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) params_[size_t(i)].value = 0;
}
void Animator::SetBool(std::string_view n, bool v) {
  if (int i = Param(n, AnimatorParameterType::Bool); i >= 0) params_[size_t(i)].value = v ? 1 : 0;
}
void Animator::SetFloat(std::string_view n, float v) {
  if (int i = Param(n, AnimatorParameterType::Float); i >= 0) params_[size_t(i)].value = v;
}
void Animator::SetInteger(std::string_view n, int v) {
  if (int i = Param(n, AnimatorParameterType::Int); i >= 0) params_[size_t(i)].value = float(v);
}
bool Animator::GetBool(std::string_view n) const {
  const int i = Param(n, AnimatorParameterType::Bool);
  return i >= 0 && params_[size_t(i)].value != 0;
}
float Animator::GetFloat(std::string_view n) const {
  const int i = Param(n, AnimatorParameterType::Float);
  return i >= 0 ? params_[size_t(i)].value : 0;
}
int Animator::GetInteger(std::string_view n) const {
  const int i = Param(n, AnimatorParameterType::Int);
  return i >= 0 ? int(std::lround(params_[size_t(i)].value)) : 0;
}

void Animator::Enter(Playing& p, int state, float normalizedTime) {
  p.state = state;
  p.time = double(normalizedTime) * controller->states[size_t(state)].length();
  // With -1 the first event range begins before 0 and so takes in time 0. A later start skips what
  // came before: 0.25 into a 2 s clip sets both times to 0.5.
  p.eventsFrom = normalizedTime > 0 ? p.time : -1;
}

bool Animator::HasState(std::string_view s) const { return controller && controller->FindState(s) >= 0; }

bool Animator::Play(std::string_view s, float normalizedTime) {
  if (!controller) return false;
  if (params_.size() != controller->parameters.size() || current_.state < 0) Reset();
  const int i = controller->FindState(s);
  // An unknown state leaves the current one, and any fade, running.
  if (i < 0) {
    Log::Errorf("animator on \"{}\": no state \"{}\"", name(), s);
    return false;
  }
  Enter(current_, i, normalizedTime);
  next_ = Playing();
  return true;
}

bool Animator::CrossFade(std::string_view s, float seconds, float normalizedTime) {
  if (seconds <= 0 || current_.state < 0) return Play(s, normalizedTime);
  const int i = controller ? controller->FindState(s) : -1;
  // Play logs the unknown name and returns false.
  if (i < 0) return Play(s, normalizedTime);
  // A fade under way loses its target here, and the new one starts from current_.
  Enter(next_, i, normalizedTime);
  fadeDuration_ = seconds;
  fadeElapsed_ = 0;
  return true;
}

// Not wrapped for loops: 5 s into a 2 s clip is 2.5. A state of no length counts as played
// through.
double Animator::Norm(const Playing& p) const {
  const float len = controller->states[size_t(p.state)].length();
  return len > 0 ? p.time / len : 1;
}

double Animator::ClipTime(const Playing& p) const {
  const AnimatorState& s = controller->states[size_t(p.state)];
  const double len = s.length();
  if (len <= 0) return 0;
  // At 5 s, a 2 s clip is sampled at 1 when looping, else held at 2.
  return s.loop ? std::fmod(p.time, len) : std::min(p.time, len);
}

void Animator::Advance(Playing& p, float dt) { p.time += double(dt) * controller->states[size_t(p.state)].speed; }

// All conditions must hold; a transition with none passes.
bool Animator::ConditionsMet(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    const float v = params_[size_t(c.parameter)].value;
    using M = AnimatorCondition::Mode;
    bool ok = false;
    switch (c.mode) {
      case M::If:
        ok = v != 0;
        break;
      case M::IfNot:
        ok = v == 0;
        break;
      case M::Greater:
        ok = v > c.threshold;
        break;
      case M::Less:
        ok = v < c.threshold;
        break;
      case M::Equals:
        // Rounded, as integers are stored as floats too: 2.4 equals 2.
        ok = std::lround(v) == std::lround(c.threshold);
        break;
      case M::NotEqual:
        ok = std::lround(v) != std::lround(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitReached(const AnimatorTransition& t, double prevNorm, double norm) const {
  if (!t.hasExitTime) return true;
  const bool loop = controller->states[size_t(current_.state)].loop;
  // From 1 up, exitTime counts whole plays and stays reached. Below 1 in a loop it must be crossed
  // in this step: with 0.75, going from 1.7 to 1.8 passes, but 1.8 to 1.9 does not.
  if (!loop || t.exitTime >= 1) return norm >= t.exitTime;
  // A looping state offers the exit once a loop, as the time passes it.
  return std::floor(norm - t.exitTime) > std::floor(prevNorm - t.exitTime) || (prevNorm < 0 && norm >= t.exitTime);
}

void Animator::Write() {
  const auto& s = curveMaps_;
  auto fill = [&](const Playing& p, std::vector<float>& values, std::vector<uint8_t>& has) {
    std::fill(has.begin(), has.end(), uint8_t(0));
    const AnimatorState& st = controller->states[size_t(p.state)];
    if (!st.clip || size_t(p.state) >= s.size()) return;
    const float t = float(ClipTime(p));
    const auto& map = s[size_t(p.state)];
    for (size_t c = 0; c < map.size(); ++c) {
      values[size_t(map[c])] = st.clip->curves[c].curve.Evaluate(t);
      has[size_t(map[c])] = 1;
    }
  };
  // Without a fade nothing is read back, and each bound property is set once.
  if (next_.state < 0) {
    const AnimatorState& st = controller->states[size_t(current_.state)];
    if (!st.clip || size_t(current_.state) >= writeOrders_.size()) return;
    const float t = float(ClipTime(current_));
    for (const auto& [b, c] : writeOrders_[size_t(current_.state)])
      if (bindings_[size_t(b)].IsBound()) bindings_[size_t(b)].Set(st.clip->curves[size_t(c)].curve.Evaluate(t));
    return;
  }
  fill(current_, from_, hasFrom_);
  fill(next_, to_, hasTo_);
  const float w = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1;
  for (size_t b = 0; b < bindings_.size(); ++b) {
    if (!(hasFrom_[b] || hasTo_[b]) || !bindings_[b].IsBound()) continue;
    const float now = bindings_[b].Get();
    // A side that has no curve for the property uses its present value, read anew each frame. From
    // 0 to 10, 0.1 s into a 0.4 s fade, w is 0.25 and 2.5 is written.
    const float a = hasFrom_[b] ? from_[b] : now;
    const float z = hasTo_[b] ? to_[b] : now;
    bindings_[b].Set(a + (z - a) * w);
  }
}

void Animator::Fire(Playing& p) {
  const AnimatorState& st = controller->states[size_t(p.state)];
  if (!st.clip || st.clip->events.empty()) {
    p.eventsFrom = p.time;
    return;
  }
  const double len = st.length();
  const double from = p.eventsFrom, to = p.time;
  // Moved on before any event runs, because a handler may call Play and Enter this same Playing; a
  // later write would undo that.
  p.eventsFrom = to;
  // Holds the clip while handlers run, even if one replaces the controller.
  Own<AnimationClip> clip = st.clip;
  Ref<Node> receiver(node());
  if (!st.loop || len <= 0) {
    clip->FireEvents(from, std::min(to, len), receiver.Get());
    return;
  }
  // One range per loop touched. With a 2 s clip, 1.5 to 4.5 fires 1.5 to 2, then -1 to 2, then -1
  // to 0.5. The loop ends if a handler destroys the node.
  double cycle = std::floor(std::max(from, 0.0) / len);
  while (cycle * len <= to && receiver) {
    const double lo = from - cycle * len, hi = std::min(to - cycle * len, len);
    clip->FireEvents(cycle * len > from ? -1 : lo, hi, receiver.Get());
    cycle += 1;
  }
}

// Transitions are checked even when dt is 0, so a trigger just set can act at once.
void Animator::Evaluate(float dt) {
  if (!controller) return;
  if (params_.size() != controller->parameters.size() || current_.state < 0) Reset();
  if (current_.state < 0) return;
  BindAll();
  dt *= speed;
  const double prevNorm = current_.eventsFrom < 0 && current_.time == 0 ? -1 : Norm(current_);
  Advance(current_, dt);
  if (next_.state >= 0) {
    Advance(next_, dt);
    // Scaled by the animator's speed but not the state's: at speed 2 a fade takes half its time.
    fadeElapsed_ += dt;
  }
  const double norm = Norm(current_);
  if (next_.state < 0) {
    // The first match in list order wins, and none is tried during a fade. A negative from means
    // any state, which re-enters the current one only with toSelf.
    for (auto& t : controller->transitions) {
      if (t.from >= 0 && t.from != current_.state) continue;
      if (t.from < 0 && t.to == current_.state && !t.toSelf) continue;
      if (!ConditionsMet(t) || !ExitReached(t, prevNorm, norm)) continue;
      // Only the transition taken uses up its triggers.
      for (auto& c : t.conditions)
        if (controller->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
          params_[size_t(c.parameter)].value = 0;
      if (t.duration > 0) {
        Enter(next_, t.to, t.offset);
        fadeDuration_ = t.duration;
        fadeElapsed_ = 0;
      } else {
        Enter(current_, t.to, t.offset);
      }
      break;
    }
  }
  // Checked after each Fire, before members are touched again.
  Ref<Animator> self(this);
  Write();
  Fire(current_);
  if (!self) return;
  if (next_.state >= 0) {
    Fire(next_);
    if (!self) return;
    if (fadeElapsed_ >= fadeDuration_) {
      // Carries over time and eventsFrom, so the new state goes on without repeating events.
      current_ = next_;
      next_ = Playing();
    }
  }
}

void Animator::AnimationUpdate(float dt, float unscaledDt) {
  Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
}

// The name and tag are views, so don't keep them longer than the controller. Outside a fade the
// next state's info is not valid.
Animator::StateInfo Animator::Info(const Playing& p) const {
  StateInfo info;
  if (!controller || p.state < 0 || size_t(p.state) >= controller->states.size()) return info;
  const AnimatorState& s = controller->states[size_t(p.state)];
  info.name = s.name;
  info.tag = s.tag;
  info.length = s.length();
  info.loop = s.loop;
  info.normalizedTime = float(Norm(p));
  info.valid = true;
  return info;
}

Animator::StateInfo Animator::GetCurrentStateInfo() const { return Info(current_); }
Animator::StateInfo Animator::GetNextStateInfo() const { return Info(next_); }

}  // namespace Kivra
