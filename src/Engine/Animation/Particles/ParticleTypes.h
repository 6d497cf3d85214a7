#pragma once
// The small value types of particle settings, as templates write them.
#include <vector>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Math.h"

namespace Kivra {

// A number drawn between two bounds for each particle: 5 or [2, 8].
struct ValueRange {
  float min = 0, max = 0;
  ValueRange() = default;
  ValueRange(float v) : min(v), max(v) {}  // NOLINT: a plain number is a range of one
  ValueRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick(float t) const { return min + (max - min) * t; }
  friend bool operator==(const ValueRange&, const ValueRange&) = default;
};

// Colours over a particle's life: [[0, "#ffffffff"], [1, "#ffffff00"]].
struct ColorGradient {
  std::vector<std::pair<float, Color>> keys;
  bool empty() const { return keys.empty(); }
  Color Evaluate(float t) const;
  friend bool operator==(const ColorGradient&, const ColorGradient&) = default;
};

struct ParticleBurst {
  float time = 0;
  ValueRange count{10};
  int cycles = 1;  // 0: every interval while emitting
  float interval = 0.5f;
  KIVRA_FIELDS(ParticleBurst, time, count, cycles, interval)
  friend bool operator==(const ParticleBurst&, const ParticleBurst&) = default;
};

template <>
struct Codec<ValueRange> : CodecBase<ValueRange> {
  static Value Write(const ValueRange& v, FieldContext&);
  static bool Read(ValueRange& v, const Value& in, FieldContext& ctx);
};
template <>
struct Codec<ColorGradient> : CodecBase<ColorGradient> {
  static Value Write(const ColorGradient& v, FieldContext&);
  static bool Read(ColorGradient& v, const Value& in, FieldContext& ctx);
};

}  // namespace Kivra
