#pragma once
// The small fixed set of ways to draw, and the vertex they all take.
#include <cstdint>
#include <optional>
#include <string_view>

#include "Engine/Core/Math.h"
#include "Engine/Render/Texture.h"

namespace Kivra {

// Positions are in the pass's world units (the UI's canvas units), already
// transformed: one pass has one camera, so any sprites can share a batch.
struct Vertex {
  Vec2 position{0, 0};
  Vec2 uv{0, 0};
  uint32_t color = 0xffffffff;  // RGBA8 straight alpha, red in the low byte
  // Distance-field text: byte 0 is the edge (128 the glyph's outline, lower
  // is fatter), byte 1 extra softness. Bytes 2 and 3: the coordinate a
  // pattern or sweep transition reads (0..1 over the graphic's rectangle).
  uint32_t data = 0;

  static Vertex Make(Vec2 p, Vec2 uv, Color c = Color::White()) { return {p, uv, c.ToRgba8(), 0}; }
  static Vertex Make(Vec2 p, Vec2 uv, uint32_t rgba) { return {p, uv, rgba, 0}; }
};
static_assert(sizeof(Vertex) == 24);

enum class BlendMode : uint8_t {
  Alpha,     // over
  Additive,  // glows and sparks
  Opaque,    // replaces what is below
};

struct Material {
  enum class Kind : uint8_t {
    Default,
    Grey,  // x: amount 0..1
    // iris: x radius, y softness, z width/height of the quad; dissolve: x progress, y softness, w 1;
    // pattern (w 2) and sweep (w 3): x progress, y softness, z glow of the edge
    Transition,
    MotionBlur,     // xy: the smear in texture coordinates; samples stay inside `clip`
    SeparableBlur,  // one Gaussian pass: x tap spacing in texels, yz the direction
  };
  Kind kind = Kind::Default;
  Vec4 params{0, 0, 0, 0};
  Own<Texture> map;  // dissolve pattern (its red channel)
  // The texture rectangle (u0, v0, u1, v1) a blur may sample: a sprite's own
  // frame in an atlas, so its neighbours do not bleed in.
  Vec4 clip{0, 0, 1, 1};

  static Material Default() { return {}; }
  static Material Grey(float amount = 1) { return {Kind::Grey, {amount, 0, 0, 0}, {}}; }
  // Covers the quad outside a circle about its centre; the radius is a
  // fraction of the quad's height, so 0.5 leaves the largest circle clear.
  static Material Iris(float radius, float aspect, float softness = 0.01f) {
    return {Kind::Transition, {radius, softness, aspect, 0}, {}};
  }
  // Shows the quad where the map's red channel is above `progress`.
  static Material Dissolve(float progress, Own<Texture> map, float softness = 0.05f) {
    return {Kind::Transition, {progress, softness, 0, 1}, std::move(map)};
  }
  // Like Dissolve, with the map read at the vertices' own coordinate (data
  // bytes 2 and 3) rather than the picture's, so a sprite from an atlas
  // dissolves over its whole rectangle. `glow` lights the edge additively.
  static Material PatternTransition(float progress, Own<Texture> map, float softness, float glow) {
    return {Kind::Transition, {progress, softness, glow, 2}, std::move(map)};
  }
  // Shows where data byte 2 (a ramp laid across the graphic) is above `progress`.
  static Material Sweep(float progress, float softness, float glow) {
    return {Kind::Transition, {progress, softness, glow, 3}, {}};
  }
  static Material MotionBlur(Vec2 smearUv, Vec4 clip = {0, 0, 1, 1}) {
    return {Kind::MotionBlur, {smearUv.x, smearUv.y, 0, 0}, {}, clip};
  }
  // Blurs along `direction` (a unit axis) with taps `blurSize` texels apart;
  // a horizontal pass and a vertical one make a Gaussian blur.
  static Material SeparableBlur(float blurSize, Vec2 direction) {
    return {Kind::SeparableBlur, {blurSize, direction.x, direction.y, 0}, {}};
  }

  // The materials effects name by shader: "Hidden/SeparableGaussianBlur"
  // (properties "_BlurSize" and "_Direction"). None for an unknown name.
  static std::optional<Material> FromShader(std::string_view shader);
  // Sets a named property of the material's shader; false when it has none
  // of that name.
  bool SetFloat(std::string_view property, float value);
  bool SetVector(std::string_view property, Vec4 value);

  friend bool operator==(const Material& a, const Material& b) {
    return a.kind == b.kind && a.params == b.params && a.map == b.map && a.clip == b.clip;
  }
};

// What a run of triangles is drawn with. Runs with equal states in a row
// become one draw call.
struct DrawState {
  Texture* texture = nullptr;  // null: plain white
  Material material;
  BlendMode blend = BlendMode::Alpha;

  DrawState() = default;
  DrawState(Texture* t, Material m = {}, BlendMode b = BlendMode::Alpha)  // NOLINT: braces read well at call sites
      : texture(t), material(std::move(m)), blend(b) {}
};

}  // namespace Kivra
