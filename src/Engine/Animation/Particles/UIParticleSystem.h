#pragma once
// Particles drawn among the UI: sprites thrown from an emitter shape at a rate
// and in bursts, living a while, falling with gravity, changing size and
// colour over their life. It draws where its sorting layer and order put it
// among the canvases, like a canvas of its own.
//
//   burst->Play();              // from time zero
//   burst->Stop(/*clear=*/true);
#include <string>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Particles/ParticleTypes.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Curve.h"
#include "Engine/UI/Graphics/UIDrawList.h"

namespace Kivra {

enum class EmitterShape { Point, Circle, Rectangle, Cone };
KIVRA_ENUM_NAMES(EmitterShape, Point, Circle, Rectangle, Cone)

class UIParticleSystem final : public Component, public Animated, public SortedDrawable {
  KIVRA_COMPONENT(UIParticleSystem, Component, duration, looping, playOnAwake, startDelay, startLifetime, startSpeed,
                  startSize, startRotation, startColor, gravity, maxParticles, worldSpace, unscaledTime, rateOverTime,
                  bursts, shape, radius, boxSize, angle, fromEdge, sizeOverLifetime, colorOverLifetime, rotationSpeed,
                  drag, sprite, additive, sortingLayer, sortingOrderValue)
 public:
  // Main.
  float duration = 1;
  bool looping = true;
  bool playOnAwake = true;  // each time it is enabled
  float startDelay = 0;
  ValueRange startLifetime{1};
  ValueRange startSpeed{100};  // canvas units a second
  ValueRange startSize{20};
  ValueRange startRotation{0};  // degrees
  Color startColor;
  Vec2 gravity{0, 0};  // canvas units a second squared
  int maxParticles = 200;
  bool worldSpace = false;  // particles stay where they were born when the node moves
  bool unscaledTime = false;
  // Emission.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  // Shape: particles leave a point, a circle's area or edge, a rectangle, or
  // a cone of `angle` degrees around up.
  EmitterShape shape = EmitterShape::Point;
  float radius = 0;
  Vec2 boxSize{0, 0};
  float angle = 360;
  bool fromEdge = false;
  // Over lifetime; empty ones change nothing.
  Curve sizeOverLifetime;
  ColorGradient colorOverLifetime;
  ValueRange rotationSpeed{0};
  float drag = 0;  // share of speed lost a second
  // Drawing.
  Sprite sprite;  // none: plain white squares
  bool additive = false;
  std::string sortingLayer = "Default";
  int sortingOrderValue = 0;

  void Play();                    // from time zero
  void Stop(bool clear = false);  // ends emitting; living particles play out
  void Clear();
  void Pause() { paused_ = true; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return emitting_; }
  bool IsBusy() const;  // playing or still showing particles
  int particleCount() const { return int(particles_.size()); }
  void Emit(int count);
  float time() const { return time_; }

  struct Particle {
    Vec2 position, velocity;
    float age, lifetime, size, rotation, spin;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  const std::string& sortingLayerName() const override { return sortingLayer; }
  int sortingOrder() const override { return sortingOrderValue; }
  void SetSortingOrder(int order) override { sortingOrderValue = order; }
  void Draw(DrawList& list) override;
  bool Triangles(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, DrawState& state) override;

  void OnEnable() override;
  void OnDisable() override;
  void AnimationUpdate(float dt, float unscaledDt) override;

 private:
  void Step(float dt);
  void Spawn(int count);
  Mat4 ToScreen() const;
  std::vector<Particle> particles_;
  std::vector<Vertex> quads_;
  std::vector<uint32_t> quadIndices_;
  std::vector<int> burstsDone_;
  float time_ = 0;
  float emitDebt_ = 0;
  bool playing_ = false, emitting_ = false, paused_ = false;
};

}  // namespace Kivra
