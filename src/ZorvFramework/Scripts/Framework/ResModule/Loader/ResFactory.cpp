/*
 * Creates the resource object for a name, or for a name with an explicit type number. By name, an
 * entry in the asset index wins, then the prefix creators are tried from the newest to the oldest;
 * by type, neither is consulted. One registry built on first use holds the creators, and both
 * Create calls and registration first make sure that the built-in creators and the pool limits are
 * in place.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResFactory.h"

#include <mutex>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetBundleRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/UrlRes.h"

namespace ZorvFramework {

namespace {
struct Creators {
  std::vector<std::shared_ptr<ResFactory::IResCreatorWrap>> list;
  ResFactory::AssetResCreatorWrap asset;
  // Differs from the 0 used when no engine exists, so the first EnsureInit does its work even
  // then.
  uint64_t generation = ~0ull;
};
Creators& All() {
  static Creators c;
  return c;
}
uint64_t Generation() {
  Kivra::Engine* e = Kivra::Engine::TryGet();
  return e ? e->generation() : 0;
}
}  // namespace

bool ResFactory::AssetResCreatorWrap::CheckResType(std::string_view name) const {
  return AssetDataTable::S().GetAssetData(name) != nullptr;
}

// The type stored in the index picks the class; a type without a case gives null with no log from
// here.
Kivra::Own<IRes> ResFactory::AssetResCreatorWrap::CreateRes(std::string_view name) const {
  const AssetData* data = AssetDataTable::S().GetAssetData(name);
  if (!data) return {};
  switch (data->assetType()) {
    case eResType::kAssetBundle:
      return AssetBundleRes::Allocate(name);
    case eResType::kABAsset:
      return AssetRes::Allocate(name);
    case eResType::kABScene:
      return SceneRes::Allocate(name);
  }
  return {};
}

// Pools are per engine, so their limits are set again for each one.
void ResFactory::EnsureInit() {
  Creators& c = All();
  if (c.generation == Generation()) return;
  c.generation = Generation();
  ObjectPool<AssetBundleRes>::S().SetMaxCacheCount(20);
  ObjectPool<AssetRes>::S().SetMaxCacheCount(40);
  ObjectPool<SceneRes>::S().SetMaxCacheCount(0);
  ObjectPool<InternalRes>::S().SetMaxCacheCount(40);
  ObjectPool<NetImageRes>::S().SetMaxCacheCount(20);
  ObjectPool<NetTextRes>::S().SetMaxCacheCount(0);
  ObjectPool<HotUpdateRes>::S().SetMaxCacheCount(0);
  ObjectPool<LocalAudioRes>::S().SetMaxCacheCount(5);
  // The creators outlive an engine and are added once. Adding the built-in ones again would place
  // them after custom ones, and the backward search would then prefer them.
  if (!c.list.empty()) return;
  c.list.push_back(std::make_shared<ResCreatorWrap>(InternalRes::PREFIX_KEY, &InternalRes::Allocate));
  c.list.push_back(std::make_shared<ResCreatorWrap>(NetImageRes::PREFIX_KEY, &NetImageRes::Allocate));
  c.list.push_back(std::make_shared<ResCreatorWrap>(NetTextRes::PREFIX_KEY, &NetTextRes::Allocate));
  c.list.push_back(std::make_shared<ResCreatorWrap>(HotUpdateRes::PREFIX_KEY, &HotUpdateRes::Allocate));
  c.list.push_back(std::make_shared<ResCreatorWrap>(LocalAudioRes::PREFIX_KEY, &LocalAudioRes::Allocate));
}

Kivra::Own<IRes> ResFactory::Create(std::string_view name) {
  EnsureInit();
  Creators& c = All();
  // Final even when it yields null: a name in the index is not tried against the prefixes.
  if (c.asset.CheckResType(name)) return c.asset.CreateRes(name);
  // Backwards, so a later "NetImage:Big/" is tried before the built-in "NetImage:", which would
  // match the same names.
  for (auto it = c.list.rbegin(); it != c.list.rend(); ++it)
    if ((*it)->CheckResType(name)) return (*it)->CreateRes(name);
  Kivra::Log::Error("Not Find ResCreate For Res:" + std::string(name));
  return {};
}

// The name still needs its prefix for the prefixed kinds, since their Allocate or path() cuts that
// many characters off. Text and local sound resources have no case here and end in the error.
Kivra::Own<IRes> ResFactory::Create(std::string_view name, int16_t assetType) {
  EnsureInit();
  switch (assetType) {
    case eResType::kAssetBundle:
      return AssetBundleRes::Allocate(name);
    case eResType::kABAsset:
      return AssetRes::Allocate(name);
    case eResType::kABScene:
      return SceneRes::Allocate(name);
    case eResType::kInternal:
      return InternalRes::Allocate(name);
    case eResType::kNetImageRes:
      return NetImageRes::Allocate(name);
    case eResType::kHotUpdateRes:
      return HotUpdateRes::Allocate(name);
  }
  Kivra::Log::Error("Invalid assetType :" + std::to_string(assetType));
  return {};
}

void ResFactory::RegisterResCreate(std::string key, ResCreator creator) {
  // An empty key would match every name, and calling an empty std::function throws, so both are
  // refused at registration.
  if (!creator || key.empty()) {
    Kivra::Log::Error("Register InValid Creator.");
    return;
  }
  RegisterResCreateWarp(std::make_shared<ResCreatorWrap>(std::move(key), std::move(creator)));
}

void ResFactory::RegisterResCreateWarp(std::shared_ptr<IResCreatorWrap> wrap) {
  if (!wrap) {
    Kivra::Log::Error("Register InValid Wrap.");
    return;
  }
  // Must run before the push: EnsureInit adds the built-in creators only to an empty list, so a
  // custom one placed first would keep them out.
  EnsureInit();
  All().list.push_back(std::move(wrap));
}

}  // namespace ZorvFramework
