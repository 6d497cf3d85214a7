#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UITransitionEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace ZorvFramework {

using Kivra::Material;
using Kivra::Vec2;

KIVRA_REGISTER_COMPONENT(UITransitionEffect)

namespace {

uint32_t Byte(float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void UITransitionEffect::Update() {
  const float dt = Kivra::Clock::Current().deltaTime();
  if (autoPlaySpeed != 0) {
    settleSpeed_ = std::abs(autoPlaySpeed);
    Advance(autoPlaySpeed * dt);
    return;
  }
  if (settleSpeed_ == 0) return;
  // Stopped: the pass in flight turns up if need be and runs out to 1.
  direction_ = 1;
  effectFactor = effectFactor + settleSpeed_ * dt;
  if (effectFactor >= 1 - 1e-4f) {
    effectFactor = 1;
    settleSpeed_ = 0;
  }
}

void UITransitionEffect::Advance(float amount) {
  if (wrapMode == WrapMode::Loop) {
    const float f = std::fmod(effectFactor + amount, 1.0f);
    effectFactor = f < 0 ? f + 1 : f;
    return;
  }
  // Ping-pong: reflect off both ends, however far one frame goes.
  float f = effectFactor + amount * direction_;
  while (f > 1 || f < 0) {
    f = f > 1 ? 2 - f : -f;
    direction_ = -direction_;
  }
  effectFactor = f;
}

Material UITransitionEffect::CurrentMaterial() const {
  const float rate = std::clamp(effectFactor, 0.0f, 1.0f);
  if (rate >= 1 && !isPlaying()) return Material::Default();
  const float soft = std::max(softness, 0.001f);
  // Far enough past both ends that rate 0 hides the edge's light too and
  // rate 1 shows every part.
  const float margin = soft * 1.5f;
  const float progress = 1 + margin - rate * (1 + 2 * margin);
  const bool pattern = mode != EffectMode::Sweep && patternTexture;
  const float glow = mode == EffectMode::Fade || (mode != EffectMode::Sweep && !pattern) ? 0 : edgeGlow;
  return pattern ? Material::PatternTransition(progress, patternTexture, soft, glow)
                 : Material::Sweep(progress, soft, glow);
}

void UITransitionEffect::ModifyMesh(Kivra::VertexHelper& vh) {
  const Material material = CurrentMaterial();
  if (material.kind == Material::Kind::Default || vh.vertices.empty()) return;
  // The coordinates run over the node's rectangle, or over the mesh when it has none.
  Kivra::Rect r = rectTransform() ? rectTransform()->rect() : Kivra::Rect{};
  if (r.width <= 0 || r.height <= 0) {
    Vec2 lo(vh.vertices.front().position), hi = lo;
    for (const auto& v : vh.vertices) {
      lo = glm::min(lo, Vec2(v.position));
      hi = glm::max(hi, Vec2(v.position));
    }
    r = {lo.x, lo.y, std::max(hi.x - lo.x, 1e-3f), std::max(hi.y - lo.y, 1e-3f)};
  }
  const float angle = sweepAngle * std::numbers::pi_v<float> / 180;
  const Vec2 dir(std::cos(angle), std::sin(angle));
  const float reach = std::max(std::abs(r.width * dir.x) + std::abs(r.height * dir.y), 1e-3f);
  const Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  const bool sweep = material.params.w > 2.5f;
  const float side = std::max(r.width, r.height);
  for (auto& v : vh.vertices) {
    const Vec2 p(v.position);
    uint32_t z = 128, w = 0;  // no pattern: one value everywhere, a plain fade
    if (sweep && mode == EffectMode::Sweep) {
      // The shader keeps what lies above the threshold: the start of the wipe is the high end.
      z = Byte(0.5f - glm::dot(p - centre, dir) / reach);
    } else if (!sweep) {
      // Square in the node's units, so a wide button does not stretch the pattern.
      z = Byte((p.x - r.x) / side);
      w = Byte((p.y - r.y) / side);
    }
    v.data = (v.data & 0xffffu) | (z << 16) | (w << 24);
  }
  auto* graphic = node()->GetComponent<Kivra::Graphic>();
  if (vh.parts.empty()) {
    vh.parts.push_back({graphic ? graphic->mainTexture() : nullptr, material, 0, uint32_t(vh.indices.size())});
    return;
  }
  for (auto& part : vh.parts) part.material = material;
}

void UITransitionEffect::HashState(Kivra::LayoutHasher& h) const {
  h.Add(effectFactor);
  h.Add(isPlaying());
  h.Add(int(mode));
  h.Add(Vec2(softness, sweepAngle));
  h.Add(edgeGlow);
  h.Add(uint64_t(reinterpret_cast<uintptr_t>(patternTexture.Get())));
}

}  // namespace ZorvFramework
