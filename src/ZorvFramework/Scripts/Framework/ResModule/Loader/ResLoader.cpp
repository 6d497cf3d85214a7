/*
 * Queues named resources with their dependencies, loads them at once or asynchronously, and gives
 * them back as a group. Adding a resource puts it in the held array and key map with one count; if
 * it is not ready yet, it also enters the wait list and raises the loading count. The synchronous
 * path drains the wait list in place. The asynchronous path moves entries to the in-flight list,
 * and each finish callback counts one off, tells the strategy and walks the wait list again until
 * the count is zero. Callbacks can re-enter the loader at almost any step, so a reset serial shows
 * whether it was emptied meanwhile.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"

#include <algorithm>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

// Raw pointers that own nothing: a loader must take itself out before it dies or returns to the
// pool.
std::vector<ResLoader*>& ResLoader::ActiveLoaders() {
  static std::vector<ResLoader*> list;
  return list;
}

IResLoaderStrategy* ResLoader::defaultStrategy() {
  static DefaultLoaderStrategy s;
  return &s;
}

ResLoader::~ResLoader() {
  if (m_InActiveList) std::erase(ActiveLoaders(), this);
}

Kivra::Own<ResLoader> ResLoader::Allocate(std::string name, IResLoaderStrategy* strategy) {
  Kivra::Own<ResLoader> loader = ObjectPool<ResLoader>::S().Allocate();
  loader->m_LoaderName = std::move(name);
  // OnCacheReset clears the flag, so a loader reused from the pool is listed again, and just once.
  if (!loader->m_InActiveList) {
    ActiveLoaders().push_back(loader.Get());
    loader->m_InActiveList = true;
  }
  loader->SetStrategy(strategy);
  return loader;
}

void ResLoader::DumpAllResLoaderState() {
  std::string text = "## BEGIN DUMP ALL ResLoader State\n";
  text += "# ActiveCount:" + std::to_string(ActiveLoaders().size()) + "\n";
  for (ResLoader* l : ActiveLoaders()) text += "    #LoaderName:" + l->m_LoaderName + "\n";
  text += "## END DUMP ALL ResLoader State";
  Log::i(text);
}

IRes* ResLoader::FindHeld(const std::string& key) const {
  auto it = m_HeldByKey.find(key);
  return it == m_HeldByKey.end() ? nullptr : it->second;
}

bool ResLoader::Add2Load(std::string_view name, ResListener listener, bool lastOrder) {
  if (name.empty()) {
    Kivra::Log::Error("Res Name Is Null.");
    return false;
  }
  const std::string key = ResMgr::Key(name);
  // A dependency cycle comes back to a name being added: it is there already.
  if (m_Adding.count(key)) return true;
  const uint32_t serial = m_ResetSerial;
  // A resource already held gains no second count; only the new listener is attached.
  if (IRes* held = FindHeld(key)) {
    if (listener) {
      AddResListenerReward(held, listener);
      held->RegisterResListener(std::move(listener));
    }
    return true;
  }
  ResMgr* mgr = ResMgr::S();
  IRes* res = mgr ? mgr->GetRes(name, true) : nullptr;
  if (!res) return false;
  // Keeps the resource alive while its listener runs, since that may release it elsewhere.
  Kivra::Own<IRes> keep(res);
  if (listener) {
    AddResListenerReward(res, listener);
    res->RegisterResListener(std::move(listener));
    // A listener that runs at once may empty or reuse this loader.
    if (serial != m_ResetSerial) return true;
  }
  // Dependencies go to the end of the list first, then the resource. If a needs b and b needs a,
  // adding a marks a, reaches b, finds a already marked, queues b and then queues a.
  if (const std::vector<std::string>* deps = res->GetDependResList()) {
    m_Adding.insert(key);
    const std::vector<std::string> names = *deps;
    for (auto& dep : names) Add2Load(dep, {}, true);
    m_Adding.erase(key);
  }
  AddRes2Array(res, lastOrder);
  return true;
}

void ResLoader::Add2Load(const std::vector<std::string>& names) {
  for (auto it = names.rbegin(); it != names.rend(); ++it) Add2Load(*it, {}, true);
}

void ResLoader::AddRes2Array(IRes* res, bool lastOrder) {
  const std::string key = ResMgr::Key(res->name());
  if (FindHeld(key)) return;
  // Paired with the SubRef in ReleaseRes, ReleaseAllRes and UnloadImage. While the count is above
  // zero, the manager's sweep leaves the resource alone.
  res->AddRefCount();
  m_ResArray.emplace_back(res);
  m_HeldByKey.emplace(key, res);
  // A ready resource is held but not counted, so the count covers only waiting and in-flight ones.
  if (res->resState() == eResState::kReady) return;
  ++m_LoadingCount;
  if (lastOrder)
    m_WaitLoadList.emplace_back(res);
  else
    m_WaitLoadList.emplace_front(res);
}

// The record owns the resource, so the listener can still be unregistered after the loader has let
// go of it.
void ResLoader::AddResListenerReward(IRes* res, const ResListener& listener) {
  m_CallbackRecardList.push_back({listener, Kivra::Own<IRes>(res)});
}

void ResLoader::LoadSync() {
  // Each entry is popped before it loads, because the strategy may queue more resources here; the
  // loop takes those too. A failed load is counted off and skips the strategy.
  while (!m_WaitLoadList.empty()) {
    Kivra::Own<IRes> res = std::move(m_WaitLoadList.front());
    m_WaitLoadList.pop_front();
    CountOff();
    if (res->LoadSync()) res->AcceptLoaderStrategySync(this, m_Strategy);
  }
  m_Strategy->OnAllTaskFinish(this);
}

Kivra::Own<Kivra::Object> ResLoader::LoadSync(std::string_view name) {
  // Loads everything waiting, not just this name. A failed add shows up below as a missing
  // resource.
  Add2Load(name, {}, true);
  LoadSync();
  IRes* res = ResMgr::Find(name);
  if (!res) {
    Log::e("Failed to Load Res:" + std::string(name));
    return {};
  }
  Kivra::Own<IRes> keep(res);
  // Loading asynchronously (for this loader or another): finished now.
  if (res->isLoadingAsync() && res->LoadSync()) res->AcceptLoaderStrategySync(this, m_Strategy);
  return res->asset();
}

void ResLoader::LoadAsync(Run<> listener) {
  // Replaces the completion of an earlier call that is still running.
  m_Listener = std::move(listener);
  // The pictures the waiting assets will ask for decode on the asset
  // workers meanwhile, while the bundles before them open.
  if (Kivra::Engine::TryGet())
    for (const auto& res : m_WaitLoadList) Kivra::Assets::Get().Prefetch(res->name());
  DoLoadAsync();
}

// A dependency in the waiting state that is not in this loader's list counts as settled: nothing
// here will load it, so DoLoadAsync fails the resource that needs it.
bool ResLoader::DependsPending(const IRes* res) const {
  const std::vector<std::string>* deps = res->GetDependResList();
  if (!deps) return false;
  for (auto& dep : *deps) {
    IRes* d = ResMgr::Find(dep);
    if (!d || d->resState() == eResState::kReady) continue;
    if (d->resState() == eResState::kLoading) return true;
    for (auto& waiting : m_WaitLoadList)
      if (waiting.Get() == d) return true;
  }
  return false;
}

void ResLoader::DoLoadAsync() {
  if (m_LoadingCount <= 0) {
    m_LoadingCount = 0;
    // The member is cleared before the call, so the listener can start another load and set its
    // own completion.
    if (m_Listener) std::exchange(m_Listener, nullptr)();
    return;
  }
  const uint32_t serial = m_ResetSerial;
  // Each start may finish at once and call back into this loader, which
  // walks the list again: so take one resource at a time, from the front.
  for (;;) {
    if (serial != m_ResetSerial) return;
    Kivra::Own<IRes> res;
    bool loaded = false, failed = false;
    for (auto it = m_WaitLoadList.begin(); it != m_WaitLoadList.end(); ++it) {
      loaded = (*it)->resState() == eResState::kReady;
      const bool startable = loaded || (*it)->IsDependResLoadFinish();
      failed = !startable && !DependsPending(it->Get());
      if (startable || failed) {
        res = std::move(*it);
        m_WaitLoadList.erase(it);
        break;
      }
    }
    // What remains waits on loads still under way; the next OnResLoadFinish walks the list again.
    if (!res) return;
    // Became ready after it was queued, so it is counted off without a load or a strategy call.
    if (loaded) {
      CountOff();
      if (m_LoadingCount == 0) return Complete();
      continue;
    }
    // Entered before the listener is registered, because OnResLoadFinish ignores a resource that
    // is not in this list, and the finish may come at once.
    m_InFlight.push_back(res.Get());
    res->LoaderRegisterListener(LoaderListener());
    if (failed) {
      Log::ErrorLog_FrameWork("[ResLoader] a dependency of " + res->name() + " failed to load");
      res->OnResLoadFailed();
      continue;
    }
    res->LoadAsync();
    // A load that did not start (nothing it can load) fails now.
    const bool stillOurs = std::find(m_InFlight.begin(), m_InFlight.end(), res.Get()) != m_InFlight.end();
    if (serial == m_ResetSerial && stillOurs && res->resState() == eResState::kWaiting) res->OnResLoadFailed();
  }
}

void ResLoader::OnResLoadFinish(bool, IRes* res) {
  // Drops a repeated finish, or one for a resource released meanwhile. The result flag is unused:
  // a failure counts as finished too.
  if (!RemoveInFlight(res)) return;
  // The strategy or the completion may drop the last outside reference to this loader.
  Kivra::Own<ResLoader> keep(this);
  // Counted off before the strategy runs, so what it queues decides the next step: with one left
  // the count falls to 0, a strategy that queues three unready assets makes it 3, and loading goes
  // on instead of completing.
  CountOff();
  res->AcceptLoaderStrategyAsync(this, m_Strategy);
  if (m_LoadingCount != 0)
    DoLoadAsync();
  else
    Complete();
}

void ResLoader::Complete() {
  // Forgets the records without unregistering the listeners from their resources.
  RemoveAllCallbacks(false);
  m_Strategy->OnAllTaskFinish(this);
  if (m_Listener) std::exchange(m_Listener, nullptr)();
}

void ResLoader::CountOff() {
  if (m_LoadingCount > 0) --m_LoadingCount;
}

bool ResLoader::RemoveWaiting(const IRes* res) {
  for (auto it = m_WaitLoadList.begin(); it != m_WaitLoadList.end(); ++it)
    if (it->Get() == res) {
      m_WaitLoadList.erase(it);
      return true;
    }
  return false;
}

bool ResLoader::RemoveInFlight(const IRes* res) {
  auto it = std::find(m_InFlight.begin(), m_InFlight.end(), res);
  if (it == m_InFlight.end()) return false;
  m_InFlight.erase(it);
  return true;
}

void ResLoader::ReleaseRes(std::string_view name) {
  if (name.empty()) return;
  IRes* res = ResMgr::Find(name);
  if (!res) return;
  Kivra::Own<IRes> keep(res);
  // Waiting or under way, it no longer counts; the completion is not called.
  if (RemoveWaiting(res) || RemoveInFlight(res)) {
    // With two pending, releasing one leaves 1 and the completion still comes; releasing both
    // drops it.
    CountOff();
    if (m_LoadingCount == 0) m_Listener = nullptr;
  }
  auto it = std::find_if(m_ResArray.begin(), m_ResArray.end(), [res](auto& r) { return r.Get() == res; });
  if (it == m_ResArray.end()) return;
  m_ResArray.erase(it);
  m_HeldByKey.erase(ResMgr::Key(res->name()));
  res->LoaderUnRegisterListener(LoaderListener());
  res->SubRef();
  ResMgr::MarkDirty();
}

void ResLoader::ReleaseRes(const std::vector<std::string>& names) {
  for (auto it = names.rbegin(); it != names.rend(); ++it) ReleaseRes(*it);
}

void ResLoader::ReleaseAllRes() {
  if (MonoSingleton::isApplicationQuit()) return;
  // Tells an Add2Load or DoLoadAsync further up the stack to stop, as its lists are gone.
  ++m_ResetSerial;
  m_Listener = nullptr;
  m_LoadingCount = 0;
  m_WaitLoadList.clear();
  m_InFlight.clear();
  if (!m_ResArray.empty()) {
    // Moved out first, so anything that calls back during the release sees an empty loader.
    auto held = std::move(m_ResArray);
    m_ResArray.clear();
    m_HeldByKey.clear();
    for (auto& res : held) {
      res->LoaderUnRegisterListener(LoaderListener());
      res->SubRef();
    }
    if (Kivra::Engine::TryGet()) ResMgr::MarkDirty();
  }
  RemoveAllCallbacks(true);
}

void ResLoader::UnloadImage(bool flag) {
  const bool held = !m_ResArray.empty();
  for (size_t i = m_ResArray.size(); i-- > 0;) {
    // Unloading one resource may shrink the array under this loop.
    if (i >= m_ResArray.size()) continue;
    Kivra::Own<IRes> res = m_ResArray[i];
    // A resource that declines stays held, with its count.
    if (!res->UnloadImage(flag)) continue;
    if (RemoveWaiting(res.Get()) || RemoveInFlight(res.Get())) CountOff();
    RemoveCallback(res.Get(), true);
    res->LoaderUnRegisterListener(LoaderListener());
    res->SubRef();
    m_ResArray.erase(m_ResArray.begin() + std::ptrdiff_t(i));
    m_HeldByKey.erase(ResMgr::Key(res->name()));
  }
  if (held) ResMgr::MarkDirty();
}

void ResLoader::RemoveCallback(const IRes* res, bool release) {
  for (auto it = m_CallbackRecardList.begin(); it != m_CallbackRecardList.end();) {
    if (it->IsRes(res)) {
      if (release) it->Release();
      it = m_CallbackRecardList.erase(it);
    } else {
      ++it;
    }
  }
}

void ResLoader::RemoveAllCallbacks(bool release) {
  auto records = std::move(m_CallbackRecardList);
  m_CallbackRecardList.clear();
  if (!release) return;
  for (auto it = records.rbegin(); it != records.rend(); ++it) it->Release();
}

float ResLoader::progress() const {
  if (m_LoadingCount <= 0 || m_ResArray.empty()) return 1.0f;
  const float n = float(m_ResArray.size());
  // With 4 held and 2 pending, one at 0 and one at 0.5, this starts at 0.5 and ends at 0.625. A
  // failed resource counts as done.
  float p = (n - float(m_LoadingCount)) / n;
  for (auto& res : m_WaitLoadList) p += res->progress() / n;
  for (IRes* res : m_InFlight) p += res->progress() / n;
  return std::min(p, 1.0f);
}

// True for an empty loader. A failed resource makes it false even when progress is 1.
bool ResLoader::IsAllResLoadSuccess() const {
  for (auto& res : m_ResArray)
    if (res->resState() != eResState::kReady) return false;
  return true;
}

void ResLoader::Dump() const {
  for (auto& res : m_ResArray) Log::i(res->name());
}

void ResLoader::Dispose() {
  ReleaseAllRes();
  DisposableObject::Dispose();
}

void ResLoader::Recycle2Cache() { ObjectPool<ResLoader>::S().Recycle(this); }

void ResLoader::OnCacheReset() {
  // Leaves the active list first, because ReleaseAllRes returns early while the application quits.
  if (m_InActiveList) {
    std::erase(ActiveLoaders(), this);
    m_InActiveList = false;
  }
  ReleaseAllRes();
}

}  // namespace ZorvFramework
