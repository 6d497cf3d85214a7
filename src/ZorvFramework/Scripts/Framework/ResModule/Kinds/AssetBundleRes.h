#pragma once
// An asset bundle file, found through the path helpers (the downloaded copy
// first), with the bundles it depends on from the asset index.
#include "Engine/Assets/Assets.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Core/AbstractRes.h"

namespace ZorvFramework {

class AssetBundleRes : public AbstractRes {
 public:
  static inline int32_t s_ActiveCount = 0;  // bundles open now

  static Kivra::Own<AssetBundleRes> Allocate(std::string_view name);
  Kivra::AssetBundle* assetBundle() const;

  const std::vector<std::string>* GetDependResList() const override { return &m_DependResList; }
  bool LoadSync() override;
  void LoadAsync() override;
  Kivra::Task<> StartIEnumeratorTask(Run<> finishCallback) override;
  // Keeps the flag for the unload; bundles always leave a loader's hold.
  bool UnloadImage(bool flag) override;
  void AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) override;
  void AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) override;
  void Recycle2Cache() override;
  void OnCacheReset() override;
  bool unloadFlag() const { return m_UnloadFlag; }

 protected:
  float CalculateProgress() override;
  void OnReleaseRes() override;

 private:
  void Opened(Kivra::Own<Kivra::AssetBundle> bundle);
  std::string Path() const;

  bool m_UnloadFlag = true;
  std::vector<std::string> m_DependResList;
  Kivra::Own<Kivra::AssetRequest> m_AssetBundleCreateRequest;
};

}  // namespace ZorvFramework
