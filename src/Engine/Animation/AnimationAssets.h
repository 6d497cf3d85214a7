#pragma once
// How templates and controllers name clips, controllers, timelines and
// skeletons: by asset name, or written inline as an object. A name is found
// through the lookup installed here when there is one (tests, tools), else
// the template's, else the engine's assets, whose animation documents are
// read with the FromValue of the kind asked for and kept while in use.
#include <functional>
#include <string_view>

#include "Engine/Core/Fields.h"
#include "Engine/Render/Sprite.h"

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
  // The pictures of skeleton regions; the engine's sprites when not set.
  std::function<Sprite(std::string_view name)> sprite;
};
AnimationAssetLookup& AnimationAssets();

// By name, as a field would find them; null, logged, when there is none.
Own<AnimationClip> FindAnimationClip(std::string_view name);
Own<AnimatorController> FindAnimatorController(std::string_view name);
Own<TimelineAsset> FindTimeline(std::string_view name);
Own<SkeletonData> FindSkeletonData(std::string_view name);
// Empty, logged, when there is none.
Sprite FindRegionSprite(std::string_view name);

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
template <>
struct Codec<Own<SkeletonData>> {
  static Value Write(const Own<SkeletonData>& v, FieldContext&);
  static bool Read(Own<SkeletonData>& v, const Value& in, FieldContext& ctx);
  static void Copy(Own<SkeletonData>& dst, const Own<SkeletonData>& src, FieldContext&);
};

}  // namespace Kivra
