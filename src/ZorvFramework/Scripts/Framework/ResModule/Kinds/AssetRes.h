#pragma once
// Assets inside bundles, and built-in resources. An asset's one dependency is
// its bundle, so a loader always opens the bundle first.
#include "Engine/Assets/Assets.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Core/AbstractRes.h"

namespace ZorvFramework {

class AssetBundleRes;

class BaseRes : public AbstractRes {
 protected:
  // The engine frees an asset with its last owner: dropping it is enough.
  void OnReleaseRes() override { m_Asset.Reset(); }
};

class AssetRes : public BaseRes {
 public:
  static Kivra::Own<AssetRes> Allocate(std::string_view name);
  // The bundle that holds it, or "" when the index does not say.
  const std::string& assetBundleName() const;

  const std::vector<std::string>* GetDependResList() const override {
    return m_AssetBundleArray.empty() ? nullptr : &m_AssetBundleArray;
  }
  bool LoadSync() override;
  void LoadAsync() override;
  Kivra::Task<> StartIEnumeratorTask(Run<> finishCallback) override;
  void AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) override;
  void AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) override;
  void Recycle2Cache() override;
  void OnCacheReset() override;

 protected:
  float CalculateProgress() override;
  void InitAssetBundleName();
  // The open bundle, finishing its own load first when that is under way.
  Kivra::AssetBundle* OpenBundle(bool finishPending);

  std::vector<std::string> m_AssetBundleArray;
  Kivra::Own<Kivra::AssetRequest> m_AssetBundleRequest;
};

// A scene inside a bundle: ready once its bundle is open; whoever asked opens
// the scene from it.
class SceneRes : public AssetRes {
 public:
  static Kivra::Own<SceneRes> Allocate(std::string_view name);
  bool LoadSync() override;
  void LoadAsync() override { LoadSync(); }
  void Recycle2Cache() override;
};

// A built-in resource: "Resources/" followed by its path.
class InternalRes : public BaseRes {
 public:
  static constexpr const char* PREFIX_KEY = "Resources/";
  static Kivra::Own<InternalRes> Allocate(std::string_view name);
  std::string path() const;

  bool LoadSync() override;
  void LoadAsync() override;
  Kivra::Task<> StartIEnumeratorTask(Run<> finishCallback) override;
  void AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) override;
  void AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) override;
  void Recycle2Cache() override;
  void OnCacheReset() override;

 protected:
  float CalculateProgress() override;

 private:
  Kivra::Own<Kivra::AssetRequest> m_ResourceRequest;
};

}  // namespace ZorvFramework
