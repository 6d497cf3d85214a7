#pragma once
// Shows a graphic part by part as its transition rate goes from 0 (hidden) to
// 1 (wholly shown): through a pattern texture (Dissolve, with a lit edge, or
// Fade, without) or as a wipe along an angle (Sweep, with a lit edge). A
// tween can drive the rate, or the effect plays it by itself at
// `autoPlaySpeed` rates a second, looping or ping-ponging: a shimmer.
// Speed 0 stops playing; the pass in flight runs out to 1, so the graphic
// comes to rest wholly shown rather than frozen half way.
#include "Engine/Core/EnumNames.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace ZorvFramework {

class UITransitionEffect final : public Kivra::MeshEffect {
 public:
  enum class EffectMode { Dissolve, Fade, Sweep };
  enum class WrapMode { Loop, PingPong };

 private:
  KIVRA_COMPONENT(UITransitionEffect, Kivra::MeshEffect, effectFactor, autoPlaySpeed, wrapMode, mode, softness,
                  patternTexture, sweepAngle, edgeGlow)

 public:
  float effectFactor = 1;   // the transition rate, 0..1
  float autoPlaySpeed = 0;  // rates a second; 0 stops
  WrapMode wrapMode = WrapMode::Loop;
  EffectMode mode = EffectMode::Dissolve;
  float softness = 0.1f;  // width of the edge, in rates
  // Dissolve and Fade show the brightest parts of its red channel first;
  // without one the graphic fades as a whole.
  Kivra::Own<Kivra::Texture> patternTexture;
  float sweepAngle = 0;   // degrees; 0 wipes from left to right
  float edgeGlow = 0.6f;  // light added along the edge (Dissolve and Sweep)

  // Playing, or running out to rest after the speed went to 0.
  bool isPlaying() const { return autoPlaySpeed != 0 || settleSpeed_ != 0; }
  // The material drawn for the current rate (Default at rest, wholly shown).
  Kivra::Material CurrentMaterial() const;

  void Update() override;
  void ModifyMesh(Kivra::VertexHelper& vh) override;
  void HashState(Kivra::LayoutHasher& h) const override;

 private:
  void Advance(float amount);
  float settleSpeed_ = 0;
  float direction_ = 1;  // ping-pong: +1 rising, -1 falling
};

KIVRA_ENUM_NAMES(UITransitionEffect::EffectMode, Dissolve, Fade, Sweep)
KIVRA_ENUM_NAMES(UITransitionEffect::WrapMode, Loop, PingPong)

}  // namespace ZorvFramework
