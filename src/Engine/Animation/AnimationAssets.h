#pragma once
// How templates and controllers name clips, controllers and timelines: by
// asset name, or written inline as an object. The asset loader installs the
// lookups (each reads the JSON through the FromValue of its kind).
#include <functional>
#include <string_view>

#include "Engine/Core/Fields.h"

namespace Kivra {

class AnimationClip;
class AnimatorController;
class TimelineAsset;
class SkeletonData;

struct AnimationAssetLookup {
  std::function<Own<AnimationClip>(std::string_view name)> clip;
  std::function<Own<AnimatorController>(std::string_view name)> controller;
  std::function<Own<TimelineAsset>(std::string_view name)> timeline;
  std::function<Own<SkeletonData>(std::string_view name)> skeleton;
};
AnimationAssetLookup& AnimationAssets();

template <>
struct Codec<Own<AnimationClip>> {
  static Value Write(const Own<AnimationClip>& v, FieldContext&);
  static bool Read(Own<AnimationClip>& v, const Value& in, FieldContext& ctx);
  static void Copy(Own<AnimationClip>& dst, const Own<AnimationClip>& src, FieldContext&);
};
template <>
struct Codec<Own<AnimatorController>> {
  static Value Write(const Own<AnimatorController>& v, FieldContext&);
  static bool Read(Own<AnimatorController>& v, const Value& in, FieldContext& ctx);
  static void Copy(Own<AnimatorController>& dst, const Own<AnimatorController>& src, FieldContext&);
};
template <>
struct Codec<Own<TimelineAsset>> {
  static Value Write(const Own<TimelineAsset>& v, FieldContext&);
  static bool Read(Own<TimelineAsset>& v, const Value& in, FieldContext& ctx);
  static void Copy(Own<TimelineAsset>& dst, const Own<TimelineAsset>& src, FieldContext&);
};

}  // namespace Kivra
