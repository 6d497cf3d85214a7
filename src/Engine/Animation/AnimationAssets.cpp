#include "Engine/Animation/AnimationAssets.h"

#include <unordered_map>

#include "Engine/Animation/Animator/AnimatorController.h"
#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Animation/Skeleton/SkeletonData.h"
#include "Engine/Animation/Timeline/Timeline.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"

namespace Kivra {

AnimationAssetLookup& AnimationAssets() {
  static AnimationAssetLookup lookup;
  return lookup;
}

namespace {
// What was read from the engine's assets, by name, while anyone holds it.
struct ReadCache {
  std::unordered_map<std::string, Ref<Object>> byKey;
};

// A document of the packed "clip" kind, read as T. An empty one stands for a
// name the packer has not filled in (its template check), and reads as empty.
template <class T>
Own<T> FromDocument(const Value& v, const std::string& name, std::string* error) {
  if (v.IsObject() && v.Members().empty()) {
    auto t = Make<T>();
    t->name = name;
    return t;
  }
  return T::FromValue(v, error, name);
}

ReadCache* EngineReadCache() {
  Engine* engine = Engine::TryGet();
  if (!engine) return nullptr;
  ReadCache* cache = engine->FindSingleton<ReadCache>();
  return cache ? cache : engine->AdoptSingleton(std::make_shared<ReadCache>());
}

template <class T>
std::string ReadKey(const std::string& name) {
  return std::string(typeid(T).name()) + "/" + AssetKey(name);
}

template <class T>
Own<T> CachedRead(ReadCache& cache, const std::string& key) {
  if (auto it = cache.byKey.find(key); it != cache.byKey.end())
    if (auto* t = dynamic_cast<T*>(it->second.Get())) return Own<T>(t);
  return {};
}

template <class T>
Own<T> FromEngineAssets(const std::string& name, std::string* error) {
  ReadCache* cache = EngineReadCache();
  if (!cache) return {};
  const std::string key = ReadKey<T>(name);
  if (Own<T> t = CachedRead<T>(*cache, key)) return t;
  Assets& assets = Assets::Get();
  if (!assets.Contains(name)) return {};
  auto doc = AssetCast<DataAsset>(assets.Load(name));
  if (!doc) {
    if (error) *error = "\"" + name + "\" is not an animation document";
    return {};
  }
  Own<T> t = FromDocument<T>(doc->data(), name, error);
  if (t) cache->byKey[key] = Ref<Object>(t.Get());
  return t;
}

// Through a template's lookup. The engine's own assets give one object per
// name while anyone holds it, as above: a screen naming one skeleton thrice
// reads it once.
template <class T>
Own<T> FromFoundDocument(const std::string& name, FieldContext& ctx, std::string* error) {
  using Find = Own<Object> (*)(const std::string&, const std::type_info&);
  const Find* find = ctx.findAsset.template target<Find>();
  ReadCache* cache = find && *find == &FindAssetForField ? EngineReadCache() : nullptr;
  const std::string key = cache ? ReadKey<T>(name) : std::string();
  if (cache)
    if (Own<T> t = CachedRead<T>(*cache, key)) return t;
  auto doc = AssetCast<DataAsset>(ctx.findAsset(name, typeid(T)));
  Own<T> t = doc ? FromDocument<T>(doc->data(), name, error) : Own<T>();
  if (t && cache) cache->byKey[key] = Ref<Object>(t.Get());
  return t;
}

// A name goes through the installed lookup, else the template's, else the
// engine's assets; an object is the thing itself, inline.
template <class T, class Lookup>
bool ReadAsset(Own<T>& v, const Value& in, FieldContext& ctx, const Lookup& lookup, const char* kind) {
  if (in.IsNull() || (in.IsString() && in.AsString().empty())) {
    v.Reset();
    return true;
  }
  std::string error;
  if (in.IsObject()) {
    v = T::FromValue(in, &error);
    if (!v) ctx.Error(error);
    return bool(v);
  }
  if (!in.IsString()) {
    ctx.Error(std::string("expected the name of a ") + kind);
    return false;
  }
  const std::string& name = in.AsString();
  if (lookup) {
    v = lookup(name);
  } else if (ctx.findAsset) {
    v = FromFoundDocument<T>(name, ctx, &error);
  } else {
    v = FromEngineAssets<T>(name, &error);
  }
  if (!v) ctx.Error(error.empty() ? std::string("no ") + kind + " \"" + name + "\"" : error);
  return bool(v);
}

// As a template field names it; what is missing is logged.
template <class T>
Own<T> FindByName(std::string_view name) {
  FieldContext ctx;
  Own<T> v;
  if (!Codec<Own<T>>::Read(v, Value(name), ctx)) Log::Error(ctx.errors.front());
  return v;
}
}  // namespace

Own<AnimationClip> FindAnimationClip(std::string_view name) { return FindByName<AnimationClip>(name); }
Own<AnimatorController> FindAnimatorController(std::string_view name) { return FindByName<AnimatorController>(name); }
Own<TimelineAsset> FindTimeline(std::string_view name) { return FindByName<TimelineAsset>(name); }
Own<SkeletonData> FindSkeletonData(std::string_view name) { return FindByName<SkeletonData>(name); }

Sprite FindRegionSprite(std::string_view name) {
  Sprite s;
  if (auto& lookup = AnimationAssets().sprite)
    s = lookup(name);
  else if (Engine::TryGet() && Assets::Get().Contains(name))
    s = Assets::Get().LoadSprite(name);
  if (!s) Log::Errorf("no picture \"{}\"", name);
  return s;
}

#define KIVRA_ANIMATION_ASSET_CODEC(T, lookupMember, kind)                                            \
  Value Codec<Own<T>>::Write(const Own<T>& v, FieldContext&) { return v ? Value(v->name) : Value(); } \
  bool Codec<Own<T>>::Read(Own<T>& v, const Value& in, FieldContext& ctx) {                           \
    return ReadAsset(v, in, ctx, AnimationAssets().lookupMember, kind);                               \
  }                                                                                                   \
  void Codec<Own<T>>::Copy(Own<T>& dst, const Own<T>& src, FieldContext&) { dst = src; }

KIVRA_ANIMATION_ASSET_CODEC(AnimationClip, clip, "clip")
KIVRA_ANIMATION_ASSET_CODEC(AnimatorController, controller, "controller")
KIVRA_ANIMATION_ASSET_CODEC(TimelineAsset, timeline, "timeline")
KIVRA_ANIMATION_ASSET_CODEC(SkeletonData, skeleton, "skeleton")

}  // namespace Kivra
