/*
 * Loads a bundle file either at once or through a queued routine; both ways end in Opened on
 * success and in OnResLoadFailed otherwise. A synchronous load may overtake a queued one, whose
 * result is then ignored. The count of active bundles rises in Opened and falls in OnReleaseRes.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetBundleRes.h"

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoaderStrategy.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

Kivra::Own<AssetBundleRes> AssetBundleRes::Allocate(std::string_view name) {
  Kivra::Own<AssetBundleRes> res = AllocateNamed<AssetBundleRes>(name);
  // The dependencies are looked up once, in the packages active now; a later language change does
  // not alter this list.
  res->m_DependResList = AssetDataTable::S().GetAllDependenciesByUrl(name);
  return res;
}

Kivra::AssetBundle* AssetBundleRes::assetBundle() const { return dynamic_cast<Kivra::AssetBundle*>(m_Asset.Get()); }

std::string AssetBundleRes::Path() const { return PathHelper::AssetsBundleName2Path(m_Name); }

void AssetBundleRes::Opened(Kivra::Own<Kivra::AssetBundle> bundle) {
  // The bundle must be in place before the state changes, because becoming ready runs the
  // listeners.
  m_Asset = std::move(bundle);
  SetResState(eResState::kReady);
  ++s_ActiveCount;
}

bool AssetBundleRes::LoadSync() {
  // Puts a queued load back to waiting; without this the next check would refuse the load.
  TakeOverAsyncLoad();
  if (!CheckLoadAble()) return false;
  m_ResState = eResState::kLoading;
  m_UnloadFlag = true;
  std::string why;
  const std::string path = Path();
  Kivra::Own<Kivra::AssetBundle> bundle = path.empty() ? nullptr : Kivra::AssetBundle::LoadFromFile(path, &why);
  if (!bundle) {
    Kivra::Log::Error("Failed Load AssetBundle:" + m_Name + (why.empty() ? "" : " (" + why + ")"));
    OnResLoadFailed();
    return false;
  }
  Opened(std::move(bundle));
  return true;
}

void AssetBundleRes::LoadAsync() {
  if (!CheckLoadAble()) return;
  PostAsyncLoad();
}

Kivra::Task<> AssetBundleRes::StartIEnumeratorTask(Run<> finishCallback) {
  const uint32_t serial = loadSerial();
  if (!BeginQueuedLoad(serial)) {
    finishCallback();
    co_return;
  }
  const std::string path = Path();
  m_AssetBundleCreateRequest = Kivra::AssetBundle::LoadFromFileAsync(path);
  // The local reference keeps the request alive across the wait, while a reset or a newer load may
  // clear or replace the member.
  Kivra::Own<Kivra::AssetRequest> request = m_AssetBundleCreateRequest;
  co_await Kivra::WaitFor(request->signal());
  // Clears only this routine's own request, not that of a newer load.
  if (m_AssetBundleCreateRequest == request) m_AssetBundleCreateRequest.Reset();
  // A missing file fails here too, as it does when loaded at once.
  if (TakeQueuedResult(serial, request->ok(), "Failed Load AssetBundle:" + m_Name + " (" + request->error() + ")"))
    Opened(request->As<Kivra::AssetBundle>());
  // Called even when the result was not taken, since the task manager must hear back exactly once.
  finishCallback();
}

float AssetBundleRes::CalculateProgress() {
  return m_AssetBundleCreateRequest ? m_AssetBundleCreateRequest->progress() : 0.0f;
}

bool AssetBundleRes::UnloadImage(bool flag) {
  // Only remembered here and used when the bundle is released. Without an open bundle the flag is
  // ignored, though the result is still true.
  if (assetBundle()) m_UnloadFlag = flag;
  return true;
}

void AssetBundleRes::OnReleaseRes() {
  // Without an open bundle nothing is unloaded and the count stays as it is.
  if (Kivra::AssetBundle* bundle = assetBundle()) {
    bundle->Unload(m_UnloadFlag);
    m_Asset.Reset();
    --s_ActiveCount;
  }
}

void AssetBundleRes::AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) {
  strategy->OnSyncLoadFinish(loader, this);
}

void AssetBundleRes::AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) {
  strategy->OnAsyncLoadFinish(loader, this);
}

void AssetBundleRes::Recycle2Cache() { ObjectPool<AssetBundleRes>::S().Recycle(this); }

void AssetBundleRes::OnCacheReset() {
  AbstractRes::OnCacheReset();
  m_DependResList.clear();
  m_UnloadFlag = true;
  m_AssetBundleCreateRequest.Reset();
}

}  // namespace ZorvFramework
