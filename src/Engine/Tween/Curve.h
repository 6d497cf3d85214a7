#pragma once
// A keyframed curve: cubic Hermite pieces between keys, flat beyond the ends.
// Eases a tween, drives a clip's property and shapes particles over lifetime.
//
// In JSON a curve is an array of keys, each [time, value] (smooth tangents) or
// [time, value, inSlope, outSlope]; the string "step" as a slope holds the
// value until the next key. A bare number is a constant curve.
#include <limits>
#include <vector>

#include "Engine/Core/Fields.h"

namespace Kivra {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;
  static constexpr float kStep = std::numeric_limits<float>::infinity();
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }
  static Curve Constant(float value);
  // A straight line from (t0, v0) to (t1, v1).
  static Curve Line(float t0, float v0, float t1, float v1);
  // Keys at the given times and values, with smooth tangents.
  static Curve Smooth(std::vector<std::pair<float, float>> points);

  float Evaluate(float time) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }
  void AddKey(Keyframe key);
  // Sets each key's slopes from its neighbours (a key with a step keeps it).
  void SmoothTangents();

  friend bool operator==(const Curve&, const Curve&) = default;

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

template <>
struct Codec<Curve> : CodecBase<Curve> {
  static Value Write(const Curve& v, FieldContext&);
  static bool Read(Curve& v, const Value& in, FieldContext& ctx);
};

}  // namespace Kivra
