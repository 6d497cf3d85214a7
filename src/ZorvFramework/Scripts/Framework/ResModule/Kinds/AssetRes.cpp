/*
 * Loads objects out of asset bundles, marks scenes ready once their bundle is open, and loads
 * built-in resources by path. The bundle name is taken from the asset index at allocation, and
 * loading then looks that bundle up in ResMgr without starting it, so the bundle's own load has to
 * be under way or done first. A synchronous load finishes within the call. An asynchronous one is
 * posted and completes in a coroutine, which calls finishCallback on each way out, including
 * failure.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetRes.h"

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetBundleRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoaderStrategy.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"

namespace ZorvFramework {

// ---- assets in bundles ----------------------------------------------------

Kivra::Own<AssetRes> AssetRes::Allocate(std::string_view name) {
  Kivra::Own<AssetRes> res = AllocateNamed<AssetRes>(name);
  res->InitAssetBundleName();
  return res;
}

// When either lookup fails the array stays empty, which is how the rest of the class knows the
// bundle is missing: GetDependResList gives null, LoadSync returns false and LoadAsync fails.
void AssetRes::InitAssetBundleName() {
  m_AssetBundleArray.clear();
  AssetDataTable& table = AssetDataTable::S();
  const AssetData* data = table.GetAssetData(m_Name);
  if (!data) {
    Kivra::Log::Error("Not Find AssetData For Asset:" + m_Name);
    return;
  }
  std::optional<std::string> bundle = table.GetAssetBundleName(data->assetName(), data->assetBundleIndex());
  if (!bundle) {
    Kivra::Log::Error("Not Find AssetBundle In Config:" + std::to_string(data->assetBundleIndex()));
    return;
  }
  m_AssetBundleArray.push_back(*bundle);
}

const std::string& AssetRes::assetBundleName() const {
  // Returned by reference, so the empty answer needs storage that outlives the call.
  static const std::string none;
  return m_AssetBundleArray.empty() ? none : m_AssetBundleArray.front();
}

// Null covers a bundle resource that ResMgr does not have, one holding another type of object, and
// one that is not loaded yet; all three log the same error.
Kivra::AssetBundle* AssetRes::OpenBundle(bool finishPending) {
  IRes* bundleRes = ResMgr::Find(assetBundleName());
  // A synchronous caller cannot wait, so it forces a pending bundle load to finish. The coroutine
  // passes false and fails if the bundle is not open by then.
  if (bundleRes && finishPending && bundleRes->isLoadingAsync()) bundleRes->LoadSync();
  auto* bundle = bundleRes ? dynamic_cast<Kivra::AssetBundle*>(bundleRes->asset().Get()) : nullptr;
  if (!bundle || !bundle->isLoaded()) {
    Kivra::Log::Error("Failed to Load Asset, Not Find AssetBundleImage:" + assetBundleName());
    return nullptr;
  }
  return bundle;
}

bool AssetRes::LoadSync() {
  const bool tookOver = TakeOverAsyncLoad();
  if (!CheckLoadAble() || m_AssetBundleArray.empty()) return false;
  Kivra::AssetBundle* bundle = OpenBundle(true);
  if (!bundle) {
    // The load taken over still owes its listeners an answer.
    if (tookOver) OnResLoadFailed();
    return false;
  }
  // Set only after the bundle was found, so with no load taken over a missing bundle leaves the
  // state as it was.
  m_ResState = eResState::kLoading;
  HoldDependRes();
  Kivra::Own<Kivra::Object> asset = bundle->Contains(m_Name) ? bundle->LoadAsset(m_Name) : nullptr;
  // Released before the result is tested, so the hold ends on success and failure alike.
  UnHoldDependRes();
  if (!asset) {
    Kivra::Log::Error("Failed Load Asset:" + m_Name);
    OnResLoadFailed();
    return false;
  }
  m_Asset = std::move(asset);
  SetResState(eResState::kReady);
  return true;
}

void AssetRes::LoadAsync() {
  if (!CheckLoadAble()) return;
  if (m_AssetBundleArray.empty()) {
    // Its bundle is unknown: nothing can ever load it.
    OnResLoadFailed();
    return;
  }
  PostAsyncLoad();
}

Kivra::Task<> AssetRes::StartIEnumeratorTask(Run<> finishCallback) {
  // Taken before the wait, so that the checks after it can tell this load from a later one on the
  // same object.
  const uint32_t serial = loadSerial();
  if (!BeginQueuedLoad(serial)) {
    finishCallback();
    co_return;
  }
  Kivra::AssetBundle* bundle = OpenBundle(false);
  // Owned across the wait: the SubRef below must reach the same bundle resource even if ResMgr
  // drops its entry meanwhile.
  Kivra::Own<IRes> bundleRes(ResMgr::Find(assetBundleName()));
  if (!bundle || !bundleRes) {
    OnResLoadFailed();
    finishCallback();
    co_return;
  }
  // The bundle keeps an extra count while the asset is read, whatever
  // happens to this resource meanwhile.
  bundleRes->AddRefCount();
  m_AssetBundleRequest = bundle->LoadAssetAsync(m_Name);
  // The local owner keeps the request alive if OnCacheReset clears the member during the wait.
  Kivra::Own<Kivra::AssetRequest> request = m_AssetBundleRequest;
  co_await Kivra::WaitFor(request->signal());
  // The member may by now hold the request of a newer load, which must not be cleared here.
  if (m_AssetBundleRequest == request) m_AssetBundleRequest.Reset();
  // Pairs with the AddRefCount above and comes before any branch, so the count is given back
  // whatever the outcome.
  bundleRes->SubRef();
  if (IsCurrentLoad(serial) && refCount() <= 0) {
    // Nobody holds it any more: the sweep may take it, whatever the read found.
    OnResLoadFailed();
    ResMgr::MarkDirty();
  } else if (TakeQueuedResult(serial, request->ok(), "Failed Load Asset:" + m_Name)) {
    m_Asset = request->asset();
    SetResState(eResState::kReady);
  }
  finishCallback();
}

// Zero while no request exists, both before the read starts and after it ends.
float AssetRes::CalculateProgress() { return m_AssetBundleRequest ? m_AssetBundleRequest->progress() : 0.0f; }

void AssetRes::AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) {
  strategy->OnSyncLoadFinish(loader, this);
}
void AssetRes::AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) {
  strategy->OnAsyncLoadFinish(loader, this);
}
void AssetRes::Recycle2Cache() { ObjectPool<AssetRes>::S().Recycle(this); }

// Drops the old bundle name so that a pooled object cannot report it; Allocate fills it in again
// for the new name.
void AssetRes::OnCacheReset() {
  AbstractRes::OnCacheReset();
  m_AssetBundleArray.clear();
  m_AssetBundleRequest.Reset();
}

// ---- scenes ---------------------------------------------------------------

Kivra::Own<SceneRes> SceneRes::Allocate(std::string_view name) {
  Kivra::Own<SceneRes> res = AllocateNamed<SceneRes>(name);
  res->InitAssetBundleName();
  return res;
}

// No object is stored in m_Asset and kLoading is never set here. LoadAsync calls this too, so a
// scene is already ready when that call returns, provided its bundle is open.
bool SceneRes::LoadSync() {
  if (!CheckLoadAble() || m_AssetBundleArray.empty()) return false;
  if (!OpenBundle(true)) return false;
  SetResState(eResState::kReady);
  return true;
}

// Overridden so that a scene goes to its own pool; the inherited version would put it among the
// AssetRes objects.
void SceneRes::Recycle2Cache() { ObjectPool<SceneRes>::S().Recycle(this); }

// ---- built-in resources ---------------------------------------------------

Kivra::Own<InternalRes> InternalRes::Allocate(std::string_view name) { return AllocateNamed<InternalRes>(name); }

// Cuts by length without comparing the text: "Resources/UI/Logo" loses 10 characters and gives
// "UI/Logo", while "Resources/" alone gives an empty path.
std::string InternalRes::path() const {
  const size_t prefix = std::string_view(PREFIX_KEY).size();
  return m_Name.size() > prefix ? m_Name.substr(prefix) : "";
}

bool InternalRes::LoadSync() {
  TakeOverAsyncLoad();
  if (!CheckLoadAble() || m_Name.empty()) return false;
  m_ResState = eResState::kLoading;
  const std::string p = path();
  // Asking first sends a missing path straight to the failure branch below without a load attempt.
  Kivra::Own<Kivra::Object> asset = Kivra::Assets::Get().ResourceExists(p) ? Kivra::Resources::Load(p) : nullptr;
  if (!asset) {
    Kivra::Log::Error("Failed to Load Asset From Resources:" + p);
    OnResLoadFailed();
    return false;
  }
  m_Asset = std::move(asset);
  SetResState(eResState::kReady);
  return true;
}

void InternalRes::LoadAsync() {
  if (!CheckLoadAble() || m_Name.empty()) return;
  PostAsyncLoad();
}

Kivra::Task<> InternalRes::StartIEnumeratorTask(Run<> finishCallback) {
  const uint32_t serial = loadSerial();
  if (!BeginQueuedLoad(serial)) {
    finishCallback();
    co_return;
  }
  const std::string p = path();
  m_ResourceRequest = Kivra::Resources::LoadAsync(p);
  // Same pattern as in AssetRes: a local owner for the wait, and the member cleared only if it is
  // still this request. There is no bundle to hold.
  Kivra::Own<Kivra::AssetRequest> request = m_ResourceRequest;
  co_await Kivra::WaitFor(request->signal());
  if (m_ResourceRequest == request) m_ResourceRequest.Reset();
  // A missing resource fails, as it does when loaded at once.
  if (TakeQueuedResult(serial, request->ok(), "Failed to Load Resources:" + m_Name)) {
    m_Asset = request->asset();
    SetResState(eResState::kReady);
  }
  finishCallback();
}

float InternalRes::CalculateProgress() { return m_ResourceRequest ? m_ResourceRequest->progress() : 0.0f; }

void InternalRes::AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) {
  strategy->OnSyncLoadFinish(loader, this);
}
void InternalRes::AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) {
  strategy->OnAsyncLoadFinish(loader, this);
}
void InternalRes::Recycle2Cache() { ObjectPool<InternalRes>::S().Recycle(this); }

void InternalRes::OnCacheReset() {
  AbstractRes::OnCacheReset();
  m_ResourceRequest.Reset();
}

}  // namespace ZorvFramework
