/*
 * Simulates particles on the CPU and turns each one into a two-triangle quad. AnimationUpdate is
 * the clock: it calls Step, which first moves and ages the living, then works out from elapsed
 * time how many to add and has Spawn place them. Triangles only reads that list, so drawing never
 * advances the simulation. Play must come before timed emission, because it resets the clock, the
 * fractional emission debt and the burst counters Step relies on. The range and gradient code at
 * the top gives the settings their stored form.
 */
#include "Engine/Animation/Particles/UIParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/AssetFields.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(UIParticleSystem)

// ---- value types ------------------------------------------------------------

Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  // Times outside the keys hold the nearest end colour, so the loop below has a key on both sides.
  if (t <= keys.front().first) return keys.front().second;
  if (t >= keys.back().first) return keys.back().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].first) continue;
    const auto& [t0, a] = keys[i - 1];
    const auto& [t1, b] = keys[i];
    // k is the share of the way between the two keys: at 0.3 between keys at 0.2 and 0.6 it is
    // 0.25.
    const float k = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
  }
  return keys.back().second;
}

Value Codec<ValueRange>::Write(const ValueRange& v, FieldContext&) {
  // Equal bounds collapse to a plain number, which Read expands to the same range.
  if (v.min == v.max) return Value(v.min);
  Value a = Value::Array();
  a.Push(Value(v.min));
  a.Push(Value(v.max));
  return a;
}

bool Codec<ValueRange>::Read(ValueRange& v, const Value& in, FieldContext& ctx) {
  if (in.IsNumber()) {
    v = ValueRange(float(in.AsDouble()));
    return true;
  }
  // The order of the bounds isn't checked; Pick interpolates from the first to the second either
  // way.
  if (in.IsArray() && in.Size() == 2 && in[0].IsNumber() && in[1].IsNumber()) {
    v = ValueRange(float(in[0].AsDouble()), float(in[1].AsDouble()));
    return true;
  }
  ctx.Error("expected a number or [min, max]");
  return false;
}

Value Codec<ColorGradient>::Write(const ColorGradient& v, FieldContext& ctx) {
  Value out = Value::Array();
  for (auto& [t, c] : v.keys) {
    Value k = Value::Array();
    k.Push(Value(t));
    k.Push(Codec<Color>::Write(c, ctx));
    out.Push(std::move(k));
  }
  return out;
}

bool Codec<ColorGradient>::Read(ColorGradient& v, const Value& in, FieldContext& ctx) {
  if (!in.IsArray()) {
    ctx.Error("expected [[time, colour], ...]");
    return false;
  }
  // Built aside, so a bad key halfway through leaves v as it was.
  ColorGradient g;
  for (auto& k : in.Items()) {
    Color c;
    if (!k.IsArray() || k.Size() != 2 || !k[0].IsNumber() || !Codec<Color>::Read(c, k[1], ctx)) {
      ctx.Error("a gradient key is [time, colour]");
      return false;
    }
    g.keys.emplace_back(float(k[0].AsDouble()), c);
  }
  // Evaluate needs ascending times. Stability keeps keys of equal time in written order, which
  // allows a hard step: of two keys at 0.5, the first applies at 0.5 and the second just after.
  std::stable_sort(g.keys.begin(), g.keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
  v = std::move(g);
  return true;
}

// ---- the system -------------------------------------------------------------

void UIParticleSystem::OnEnable() {
  AnimationSystem::Get().Add(this, this);
  if (playOnAwake) Play();
}

void UIParticleSystem::OnDisable() {
  AnimationSystem::Get().Remove(this);
  playing_ = emitting_ = false;
  particles_.clear();
}

// Living particles are kept, so playing again adds to those still in flight. Step indexes
// burstsDone_ by position in bursts, so the list must not grow while emitting.
void UIParticleSystem::Play() {
  particles_.reserve(size_t(std::max(maxParticles, 0)));
  quads_.reserve(size_t(std::max(maxParticles, 0)) * 4);
  burstsDone_.assign(bursts.size(), 0);
  // Below zero the clock is still in the start delay, and Step emits nothing.
  time_ = -startDelay;
  emitDebt_ = 0;
  playing_ = emitting_ = true;
  paused_ = false;
}

// playing_ stays set, so AnimationUpdate goes on moving the remaining particles until the last one
// dies.
void UIParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void UIParticleSystem::Clear() { particles_.clear(); }

bool UIParticleSystem::IsBusy() const { return emitting_ || !particles_.empty(); }

void UIParticleSystem::Emit(int count) {
  particles_.reserve(size_t(std::max(maxParticles, 0)));
  Spawn(count);
}

// Whatever would exceed maxParticles is dropped, not postponed; a zero or negative count adds
// nothing.
void UIParticleSystem::Spawn(int count) {
  Random& rnd = Random::Current();
  const Mat4 toWorld = worldSpace ? node()->localToWorld() : Mat4(1);
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    // Straight up is the direction a Rectangle keeps; the other shapes replace it.
    Vec2 at{0, 0}, dir{0, 1};
    switch (shape) {
      case EmitterShape::Point: {
        const float a = rnd.Range(0.0f, glm::two_pi<float>());
        dir = {std::cos(a), std::sin(a)};
        break;
      }
      case EmitterShape::Circle: {
        // The sector starts at up and opens to one side: an angle of 90 runs from up to the
        // negative x axis. Cone splits its angle evenly around up instead.
        const float a = glm::radians(rnd.Range(0.0f, std::clamp(angle, 0.0f, 360.0f))) + glm::half_pi<float>();
        dir = {std::cos(a), std::sin(a)};
        // The square root spreads particles evenly over the area; a plain random radius would
        // crowd the centre. A draw of 0.25 gives half the radius, whose circle holds a quarter of
        // the area.
        const float r = fromEdge ? radius : radius * std::sqrt(rnd.Value());
        at = dir * r;
        break;
      }
      case EmitterShape::Rectangle:
        at = {rnd.Range(-0.5f, 0.5f) * boxSize.x, rnd.Range(-0.5f, 0.5f) * boxSize.y};
        break;
      case EmitterShape::Cone: {
        const float half = glm::radians(std::clamp(angle, 0.0f, 360.0f) / 2);
        const float a = glm::half_pi<float>() + rnd.Range(-half, half);
        dir = {std::cos(a), std::sin(a)};
        at = {rnd.Range(-radius, radius), 0};
        break;
      }
    }
    Particle p{};
    p.position = at;
    p.velocity = dir * startSpeed.Pick(rnd.Value());
    if (worldSpace) {
      // A fourth component of 1 lets the node's translation move the position; 0 keeps it out of
      // the velocity.
      p.position = Vec2(toWorld * Vec4(at, 0, 1));
      p.velocity = Vec2(toWorld * Vec4(p.velocity, 0, 0));
    }
    p.age = 0;
    // The floor keeps age / lifetime in Triangles from dividing by zero.
    p.lifetime = std::max(startLifetime.Pick(rnd.Value()), 1e-3f);
    p.size = startSize.Pick(rnd.Value());
    p.rotation = startRotation.Pick(rnd.Value());
    p.spin = rotationSpeed.Pick(rnd.Value());
    p.color = startColor;
    particles_.push_back(p);
  }
}

void UIParticleSystem::Step(float dt) {
  // The living move on; the dead go by swapping in the last.
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      // The index stays put, so the particle just moved into this place gets its own step too.
      continue;
    }
    p.velocity += gravity * dt;
    // Drag 2 over 0.1 s leaves 0.8 of the speed. The clamp stops a long frame from reversing the
    // motion.
    if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  if (!emitting_) return;
  const float before = time_;
  time_ += dt;
  if (time_ < 0) return;
  // A step that crosses the end of the delay counts only the part after zero: from -0.1 to 0.2
  // emits for 0.2 s.
  const float from = std::max(before, 0.0f);
  // Fractions carry over between steps. At rate 10 and 0.016 s a step adds 0.16, so the seventh
  // reaches 1.12, spawns one and keeps 0.12.
  emitDebt_ += rateOverTime * (time_ - from);
  const int n = int(emitDebt_);
  emitDebt_ -= float(n);
  Spawn(n);
  // Bursts inside this loop of the system.
  const float loopStart = looping && duration > 0 ? std::floor(from / duration) * duration : 0;
  for (size_t b = 0; b < bursts.size(); ++b) {
    const ParticleBurst& burst = bursts[b];
    // Cycles are counted, not matched to a time window, so a long step fires all that are due.
    for (;;) {
      const int k = burstsDone_[b];
      if (burst.cycles > 0 && k >= burst.cycles) break;
      const float at = loopStart + burst.time + float(k) * burst.interval;
      // With unlimited cycles and no positive interval the due time would never pass time_ and the
      // loop would not end, so such a burst fires once a loop.
      if (at > time_ || (burst.cycles == 0 && burst.interval <= 0 && k > 0)) break;
      Spawn(int(std::lround(burst.count.Pick(Random::Current().Value()))));
      ++burstsDone_[b];
    }
  }
  if (time_ >= duration) {
    if (looping && duration > 0) {
      // The overshoot is kept, so loops don't drift: 1.05 with duration 1 goes on from 0.05.
      time_ = std::fmod(time_, duration);
      std::fill(burstsDone_.begin(), burstsDone_.end(), 0);
    } else {
      emitting_ = false;
    }
  }
}

void UIParticleSystem::AnimationUpdate(float dt, float unscaledDt) {
  if (!playing_ || paused_) return;
  Step(unscaledTime ? unscaledDt : dt);
  if (!emitting_ && particles_.empty()) playing_ = false;
}

// What the canvas walk calls the node's world: from the root canvas down.
Mat4 UIParticleSystem::ToScreen() const {
  Node* top = nullptr;
  // The walk doesn't stop at the first canvas, so top ends as the outermost one.
  for (Node* n = node(); n; n = n->parent())
    if (n->GetComponent<Canvas>()) top = n;
  const Mat4& own = node()->localToWorld();
  if (!top || !top->parent()) return own;
  // Cancels everything above the root canvas, leaving the canvas's own transform and those below
  // it.
  return glm::inverse(top->parent()->localToWorld()) * own;
}

bool UIParticleSystem::Triangles(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, DrawState& state) {
  vertices.clear();
  indices.clear();
  state = DrawState(sprite.texture.Get(), {}, additive ? BlendMode::Additive : BlendMode::Alpha);
  if (particles_.empty()) return true;
  const Mat4 screen = ToScreen();
  // World-space particles are placed in the scene's space, not the node's.
  Mat4 place = screen;
  // World positions go into the node's space first, because screen starts from there.
  if (worldSpace) place = screen * node()->worldToLocal();
  // Size follows the length of the x axis alone, so quads stay square under uneven scaling.
  const float unit = glm::length(Vec3(screen[0]));
  for (const Particle& p : particles_) {
    const float life = p.age / p.lifetime;
    float size = p.size * unit;
    if (!sizeOverLifetime.empty()) size *= sizeOverLifetime.Evaluate(life);
    Color c = p.color;
    if (!colorOverLifetime.empty()) c = c * colorOverLifetime.Evaluate(life);
    const Vec2 centre = Vec2(place * Vec4(p.position, 0, 1));
    const float r = glm::radians(p.rotation);
    // Half the width along the rotated x axis, and the same turned a quarter for y.
    const Vec2 ax = Vec2(std::cos(r), std::sin(r)) * (size / 2), ay(-ax.y, ax.x);
    const uint32_t rgba = c.ToRgba8();
    // The corners go lower left, upper left, upper right, lower right, matching the vertices
    // below; without a sprite v is 1 at the bottom.
    const Vec2 uv0 = sprite ? sprite.UvAt({0, 0}) : Vec2(0, 1), uv1 = sprite ? sprite.UvAt({0, 1}) : Vec2(0, 0);
    const Vec2 uv2 = sprite ? sprite.UvAt({1, 1}) : Vec2(1, 0), uv3 = sprite ? sprite.UvAt({1, 0}) : Vec2(1, 1);
    const auto v = uint32_t(vertices.size());
    vertices.push_back(Vertex::Make(centre - ax - ay, uv0, rgba));
    vertices.push_back(Vertex::Make(centre - ax + ay, uv1, rgba));
    vertices.push_back(Vertex::Make(centre + ax + ay, uv2, rgba));
    vertices.push_back(Vertex::Make(centre + ax - ay, uv3, rgba));
    indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
  }
  return true;
}

void UIParticleSystem::Draw(DrawList& list) {
  DrawState state;
  Triangles(quads_, quadIndices_, state);
  list.Draw(state, quads_, quadIndices_);
}

}  // namespace Kivra
