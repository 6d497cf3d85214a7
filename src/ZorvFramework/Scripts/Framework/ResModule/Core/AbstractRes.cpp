/*
 * Moves a resource between waiting, loading and ready, and tells its listeners how each load
 * ended. Two serial numbers guard against late arrivals: the load serial lets a queued routine
 * notice that its load was replaced, and the notify serial lets a notification notice that a
 * listener released or reloaded the resource. A queued load runs from PostAsyncLoad through
 * BeginQueuedLoad to TakeQueuedResult, with the holder count checked at both later points.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Core/AbstractRes.h"

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoaderStrategy.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"

namespace ZorvFramework {

const std::string& AbstractRes::rawAsset() const {
  static const std::string none;
  return none;
}

void AbstractRes::SetResState(int16_t state) {
  m_ResState = state;
  if (state == eResState::kReady) {
    // Cleared before the listeners run, so they see a load that is over.
    m_AsyncInFlight = false;
    NotifyResEvent(true);
  }
}

float AbstractRes::progress() {
  if (m_ResState == eResState::kLoading) return CalculateProgress();
  return m_ResState == eResState::kReady ? 1.0f : 0.0f;
}

void AbstractRes::RegisterResListener(ResListener listener) {
  if (!listener) return;
  if (m_ResState == eResState::kReady) {
    listener(true, this);
    return;
  }
  m_ResListener.Add(std::move(listener));
}

void AbstractRes::LoaderRegisterListener(ResListener listener) {
  if (!listener) return;
  if (m_ResState == eResState::kReady) {
    listener(true, this);
    return;
  }
  m_LoaderListener.Add(std::move(listener));
}

void AbstractRes::NotifyResEvent(bool result) {
  // Keeps the object's memory until this returns, even if a listener drops the last reference.
  Kivra::Own<Kivra::Object> keep(this);
  // A listener may release this resource or start its next load; the lists
  // of that load are not this one's to call or clear.
  const uint32_t serial = ++m_NotifySerial;
  m_ResListener.Invoke(result, this);
  if (serial != m_NotifySerial) return;
  m_ResListener.Clear();
  m_LoaderListener.Invoke(result, this);
  if (serial != m_NotifySerial) return;
  m_LoaderListener.Clear();
}

void AbstractRes::OnResLoadFailed() {
  // The state returns to waiting before the listeners run, so one of them can start a new load at
  // once.
  m_ResState = eResState::kWaiting;
  m_AsyncInFlight = false;
  NotifyResEvent(false);
}

bool AbstractRes::IsDependResLoadFinish() const {
  const std::vector<std::string>* deps = GetDependResList();
  if (!deps || deps->empty()) return true;
  for (auto it = deps->rbegin(); it != deps->rend(); ++it) {
    IRes* res = ResMgr::Find(*it);
    // A dependency that has no resource yet counts as unfinished.
    if (!res || res->resState() != eResState::kReady) return false;
  }
  return true;
}

void AbstractRes::HoldDependRes() {
  const std::vector<std::string>* deps = GetDependResList();
  if (!deps) return;
  for (auto it = deps->rbegin(); it != deps->rend(); ++it)
    if (IRes* res = ResMgr::Find(*it)) res->AddRefCount();
}

// Must be paired with HoldDependRes; a dependency whose count reaches 0 here may be released at
// once.
void AbstractRes::UnHoldDependRes() {
  const std::vector<std::string>* deps = GetDependResList();
  if (!deps) return;
  for (auto it = deps->rbegin(); it != deps->rend(); ++it)
    if (IRes* res = ResMgr::Find(*it)) res->SubRef();
}

bool AbstractRes::ReleaseRes() {
  // Stops a notification in progress from going on to the next list. This and the clearing happen
  // even when the release is refused below.
  ++m_NotifySerial;
  m_ResListener.Clear();
  m_LoaderListener.Clear();
  if (m_ResState == eResState::kLoading) return false;
  if (m_ResState == eResState::kReady) {
    OnReleaseRes();
    m_ResState = eResState::kWaiting;
  }
  return true;
}

void AbstractRes::OnZeroRef() {
  // A loading resource is left alone; its queued load finds the count at 0 and fails by itself.
  if (m_ResState != eResState::kLoading) ReleaseRes();
}

void AbstractRes::AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) {
  strategy->OnSyncLoadFinish(loader, static_cast<IRes*>(this));
}

void AbstractRes::AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) {
  strategy->OnAsyncLoadFinish(loader, static_cast<IRes*>(this));
}

Kivra::Task<> AbstractRes::StartIEnumeratorTask(Run<> finishCallback) {
  finishCallback();
  co_return;
}

void AbstractRes::OnCacheReset() {
  m_Name.clear();
  m_ResListener.Clear();
  m_LoaderListener.Clear();
  m_Asset.Reset();
  m_ResState = eResState::kWaiting;
  m_RefCount = 0;
  m_AsyncInFlight = false;
  // The serials advance instead of returning to 0, so a routine left from the object's previous
  // use cannot match a new load.
  ++m_LoadSerial;
  ++m_NotifySerial;
}

void AbstractRes::PostAsyncLoad() {
  // State, flag and serial must be set before the task is posted, because BeginQueuedLoad tests
  // all three.
  m_ResState = eResState::kLoading;
  m_AsyncInFlight = true;
  ++m_LoadSerial;
  if (ResMgr* mgr = ResMgr::S())
    mgr->PostIEnumeratorTask(this);
  else
    OnResLoadFailed();
}

bool AbstractRes::BeginQueuedLoad(uint32_t serial) {
  if (!IsCurrentLoad(serial)) return false;
  if (refCount() > 0) return true;
  OnResLoadFailed();
  return false;
}

bool AbstractRes::TakeQueuedResult(uint32_t serial, bool ok, const std::string& failure) {
  if (!IsCurrentLoad(serial)) return false;
  if (!ok) {
    Kivra::Log::Error(failure);
    OnResLoadFailed();
    return false;
  }
  if (refCount() <= 0) {
    OnResLoadFailed();
    ResMgr::MarkDirty();
    return false;
  }
  return true;
}

bool AbstractRes::TakeOverAsyncLoad() {
  if (!isLoadingAsync()) return false;
  // A routine that started with serial 3 now finds 4 and leaves the resource alone. The listeners
  // stay registered and hear the result of the synchronous load.
  ++m_LoadSerial;
  m_AsyncInFlight = false;
  m_ResState = eResState::kWaiting;
  return true;
}

}  // namespace ZorvFramework
