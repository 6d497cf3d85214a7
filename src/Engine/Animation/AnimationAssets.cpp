#include "Engine/Animation/AnimationAssets.h"

#include "Engine/Animation/Animator/AnimatorController.h"
#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Animation/Timeline/Timeline.h"

namespace Kivra {

AnimationAssetLookup& AnimationAssets() {
  static AnimationAssetLookup lookup;
  return lookup;
}

namespace {
// A name goes through the lookup; an object is the thing itself, inline.
template <class T, class Lookup>
bool ReadAsset(Own<T>& v, const Value& in, FieldContext& ctx, const Lookup& lookup, const char* kind) {
  if (in.IsNull() || (in.IsString() && in.AsString().empty())) {
    v.Reset();
    return true;
  }
  if (in.IsObject()) {
    std::string error;
    v = T::FromValue(in, &error);
    if (!v) ctx.Error(error);
    return bool(v);
  }
  if (!in.IsString()) {
    ctx.Error(std::string("expected the name of a ") + kind);
    return false;
  }
  v = lookup ? lookup(in.AsString()) : Own<T>();
  if (!v) ctx.Error(std::string("no ") + kind + " \"" + in.AsString() + "\"");
  return bool(v);
}
}  // namespace

Value Codec<Own<AnimationClip>>::Write(const Own<AnimationClip>& v, FieldContext&) {
  return v ? Value(v->name) : Value();
}
bool Codec<Own<AnimationClip>>::Read(Own<AnimationClip>& v, const Value& in, FieldContext& ctx) {
  return ReadAsset(v, in, ctx, AnimationAssets().clip, "clip");
}
Value Codec<Own<AnimatorController>>::Write(const Own<AnimatorController>& v, FieldContext&) {
  return v ? Value(v->name) : Value();
}
bool Codec<Own<AnimatorController>>::Read(Own<AnimatorController>& v, const Value& in, FieldContext& ctx) {
  return ReadAsset(v, in, ctx, AnimationAssets().controller, "controller");
}
Value Codec<Own<TimelineAsset>>::Write(const Own<TimelineAsset>& v, FieldContext&) {
  return v ? Value(v->name) : Value();
}
bool Codec<Own<TimelineAsset>>::Read(Own<TimelineAsset>& v, const Value& in, FieldContext& ctx) {
  return ReadAsset(v, in, ctx, AnimationAssets().timeline, "timeline");
}

void Codec<Own<AnimationClip>>::Copy(Own<AnimationClip>& dst, const Own<AnimationClip>& src, FieldContext&) {
  dst = src;
}
void Codec<Own<AnimatorController>>::Copy(Own<AnimatorController>& dst, const Own<AnimatorController>& src,
                                          FieldContext&) {
  dst = src;
}
void Codec<Own<TimelineAsset>>::Copy(Own<TimelineAsset>& dst, const Own<TimelineAsset>& src, FieldContext&) {
  dst = src;
}

}  // namespace Kivra
