/*
 * Builds, edits and samples keyframed curves, and converts them to and from Value. The code relies
 * on keys being in time order: the constructor sorts them, AddKey inserts in place, and Evaluate's
 * binary search needs it. An infinite slope marks a step, which SmoothTangents leaves alone and
 * the codec writes as a string.
 */
#include "Engine/Tween/Curve.h"

#include <algorithm>
#include <cmath>

namespace Kivra {

Curve Curve::Constant(float value) { return Curve({{0, value, 0, 0}}); }

Curve Curve::Line(float t0, float v0, float t1, float v1) {
  // Two keys at the same time would divide by zero, so they get slope 0. From (0, 0) to (2, 10)
  // the slope is 5 on both sides.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Smooth(std::vector<std::pair<float, float>> points) {
  std::vector<Keyframe> keys;
  keys.reserve(points.size());
  for (auto& [t, v] : points) keys.push_back({t, v, 0, 0});
  Curve c(std::move(keys));
  c.SmoothTangents();
  return c;
}

// Stable, so keys that share a time keep their given order; at that exact time Evaluate goes by
// the last of them.
void Curve::Sort() {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void Curve::AddKey(Keyframe key) {
  // A key with a time already present goes after the existing ones, as Sort would leave it.
  auto at =
      std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

void Curve::SmoothTangents() {
  const size_t n = keys_.size();
  for (size_t i = 0; i < n; ++i) {
    // An end key stands in for its own missing neighbour, giving a one-sided slope. A lone key has
    // dt 0 and so slope 0.
    const Keyframe& a = keys_[i > 0 ? i - 1 : i];
    const Keyframe& b = keys_[i + 1 < n ? i + 1 : i];
    const float dt = b.time - a.time;
    const float slope = dt > 0 ? (b.value - a.value) / dt : 0;
    if (!std::isinf(keys_[i].inSlope)) keys_[i].inSlope = slope;
    if (!std::isinf(keys_[i].outSlope)) keys_[i].outSlope = slope;
  }
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // These two returns leave a time strictly between the end keys, so the search below finds a key
  // that has one before it.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Keys are few (a handful per property): a binary search is plenty.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // A step on either side of the piece holds the earlier value; the jump comes when time reaches
  // b, which then becomes the earlier key.
  if (std::isinf(a.outSlope) || std::isinf(b.inSlope)) return a.value;
  const float u = (time - a.time) / dt;
  const float u2 = u * u, u3 = u2 * u;
  const float h00 = 2 * u3 - 3 * u2 + 1;
  const float h10 = u3 - 2 * u2 + u;
  const float h01 = -2 * u3 + 3 * u2;
  const float h11 = u3 - u2;
  // Slopes are per unit of time while u runs 0 to 1, hence the factor dt. Keys (0, 0) and (2, 10)
  // with flat slopes give 5 at time 1, where h01 is 0.5.
  return h00 * a.value + h10 * dt * a.outSlope + h01 * b.value + h11 * dt * b.inSlope;
}

namespace {
Value SlopeValue(float s) { return std::isinf(s) ? Value("step") : Value(s); }
bool ReadSlope(const Value& v, float& out) {
  if (v.IsString() && v.AsString() == "step") {
    out = Keyframe::kStep;
    return true;
  }
  if (!v.IsNumber()) return false;
  out = float(v.AsDouble());
  return true;
}
}  // namespace

Value Codec<Curve>::Write(const Curve& v, FieldContext&) {
  Value out = Value::Array();
  for (auto& k : v.keys()) {
    Value key = Value::Array();
    key.Push(Value(k.time));
    key.Push(Value(k.value));
    key.Push(SlopeValue(k.inSlope));
    key.Push(SlopeValue(k.outSlope));
    out.Push(std::move(key));
  }
  return out;
}

// Assigns v only on success, so a failed read leaves the old curve. An empty array gives an empty
// curve, which evaluates to 0.
bool Codec<Curve>::Read(Curve& v, const Value& in, FieldContext& ctx) {
  if (in.IsNumber()) {
    v = Curve::Constant(float(in.AsDouble()));
    return true;
  }
  if (!in.IsArray()) {
    ctx.Error("expected a curve (an array of [time, value] keys)");
    return false;
  }
  std::vector<std::pair<Keyframe, bool>> read;  // the key and whether its slopes are to be smoothed
  for (auto& k : in.Items()) {
    if (!k.IsArray() || (k.Size() != 2 && k.Size() != 4) || !k[0].IsNumber() || !k[1].IsNumber()) {
      ctx.Error("a curve key is [time, value] or [time, value, inSlope, outSlope]");
      return false;
    }
    Keyframe key{float(k[0].AsDouble()), float(k[1].AsDouble()), 0, 0};
    if (k.Size() == 4 && (!ReadSlope(k[2], key.inSlope) || !ReadSlope(k[3], key.outSlope))) {
      ctx.Error("a curve slope is a number or \"step\"");
      return false;
    }
    read.emplace_back(key, k.Size() == 2);
  }
  // Sorted before smoothing, since slopes depend on neighbours in time; the flag travels with its
  // key so that indices still match below.
  std::stable_sort(read.begin(), read.end(), [](auto& a, auto& b) { return a.first.time < b.first.time; });
  std::vector<Keyframe> keys;
  keys.reserve(read.size());
  for (auto& r : read) keys.push_back(r.first);
  // Smooths a copy and takes slopes from it just for the two-number keys, so written slopes
  // survive. [0, 0], [1, 5], [2, 10] gives the middle key slope 5.
  Curve smooth(keys);
  smooth.SmoothTangents();
  for (size_t i = 0; i < keys.size(); ++i)
    if (read[i].second) keys[i] = smooth.keys()[i];
  Curve c(std::move(keys));
  v = std::move(c);
  return true;
}

}  // namespace Kivra
