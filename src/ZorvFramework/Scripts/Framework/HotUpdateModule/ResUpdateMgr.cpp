/*
 * Takes the added packages through a check and then an update, and ends each with one report to
 * the caller. A check starts all the handlers in one loop and counts their reports; an update
 * walks the list by m_UpdateIndex and starts a package only once the one before it has reported.
 * m_IsUpdateing keeps the two phases from overlapping, while m_Checking tells them apart. An
 * update needs a check before it, since a package without a handler counts as needing nothing.
 */
#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResUpdateMgr.h"

#include "ZorvFramework/Scripts/Framework/DownloadModule/WWWDownloader.h"

namespace ZorvFramework {

ResPackageHandler& ResUpdateMgr::Wrap::Handler() {
  if (!handler) handler = Kivra::Make<ResPackageHandler>(*package);
  return *handler;
}

void ResUpdateMgr::AddPackage(const ResPackage* package, PackageListener l) {
  if (!package) return;
  m_UpdatePackageList.push_back({std::make_unique<ResPackage>(*package), std::move(l), {}});
}

void ResUpdateMgr::CheckUpdate(ResultListener checkResultListener) {
  if (m_IsUpdateing) return;
  m_OnCheckUpdateListener = std::move(checkResultListener);
  m_IsUpdateing = true;
  m_Checking = true;
  m_CheckFinishCount = 0;
  if (m_UpdatePackageList.empty()) return EndCheck();
  Kivra::Ref<ResUpdateMgr> self(this);
  // By index: a report may arrive while the loop still runs.
  for (size_t i = 0; i < m_UpdatePackageList.size(); ++i)
    m_UpdatePackageList[i].Handler().CheckUpdateList([self](ResPackageHandler* h) {
      if (self) self->OnPackageChecked(h);
    });
}

void ResUpdateMgr::OnPackageChecked(ResPackageHandler*) {
  if (!m_Checking) return;
  // With three packages the third report ends the check; one that comes later is dropped by the
  // test above.
  if (++m_CheckFinishCount >= int(m_UpdatePackageList.size())) EndCheck();
}

void ResUpdateMgr::EndCheck() {
  m_Checking = false;
  m_IsUpdateing = false;
  // The flags are down and the listener is moved out before it is called, so it may start an
  // update or another check from inside the call.
  if (ResultListener done = std::exchange(m_OnCheckUpdateListener, nullptr)) done(needUpdate());
}

void ResUpdateMgr::StartUpdate(ResultListener updateResultListener) {
  if (m_IsUpdateing) return;
  m_OnUpdateListener = std::move(updateResultListener);
  m_IsUpdateing = true;
  m_UpdateIndex = -1;  // every update starts from the first package
  if (!needUpdate()) return EndUpdate();
  UpdateNext();
}

void ResUpdateMgr::UpdateNext() {
  // With packages 0 and 2 in need of an update, the index goes from -1 to 0, on the report past 1
  // to 2, and on the next report to 3, which ends the update.
  while (++m_UpdateIndex < int(m_UpdatePackageList.size())) {
    Wrap& wrap = m_UpdatePackageList[size_t(m_UpdateIndex)];
    if (!wrap.Handler().needUpdate()) continue;
    Kivra::Ref<ResUpdateMgr> self(this);
    const int index = m_UpdateIndex;
    wrap.Handler().StartUpdate([self, index](ResPackageHandler*) {
      // The index was copied when the package was started, so a repeated report from a package
      // already passed cannot move the walk on twice.
      if (!self || !self->m_IsUpdateing || self->m_UpdateIndex != index) return;
      Wrap& w = self->m_UpdatePackageList[size_t(index)];
      if (w.listener) w.listener(*w.package, RES_UPDATE_EVENT_FINISH);
      self->UpdateNext();
    });
    return;
  }
  EndUpdate();
}

void ResUpdateMgr::EndUpdate() {
  m_IsUpdateing = false;
  if (ResultListener done = std::exchange(m_OnUpdateListener, nullptr)) done(!needUpdate());
}

void ResUpdateMgr::Clear() {
  m_UpdatePackageList.clear();
  m_OnCheckUpdateListener = nullptr;
  m_OnUpdateListener = nullptr;
}

bool ResUpdateMgr::needUpdate() const {
  for (auto& w : m_UpdatePackageList)
    if (w.handler && w.handler->needUpdate()) return true;
  return false;
}

float ResUpdateMgr::needUpdateFileSize() const {
  float sum = 0;
  for (auto& w : m_UpdatePackageList)
    if (w.handler) sum += w.handler->needUpdateFileSize();
  return sum;
}

float ResUpdateMgr::alreadyUpdateFileSize() const {
  if (m_UpdatePackageList.empty()) return 0;
  float sum = 0;
  for (auto& w : m_UpdatePackageList)
    if (w.handler) sum += w.handler->alreadyUpdateFileSize();
  if (WWWDownloader* www = WWWDownloader::S()) sum += float(www->alreadyDownloadSize());
  return sum;
}

int32_t ResUpdateMgr::needUpdateFileCount() const {
  int32_t sum = 0;
  for (auto& w : m_UpdatePackageList)
    if (w.handler) sum += w.handler->needUpdateFileCount();
  return sum;
}

int32_t ResUpdateMgr::alreadyUpdateFileCount() const {
  int32_t sum = 0;
  for (auto& w : m_UpdatePackageList)
    if (w.handler) sum += w.handler->alreadyUpdateFileCount();
  return sum;
}

ResPackageHandler* ResUpdateMgr::currentUpdateHandler() const {
  // During a check no package is current, though m_UpdateIndex may still hold the place where the
  // last update ended.
  if (!m_IsUpdateing || m_Checking || m_UpdateIndex < 0 || m_UpdateIndex >= int(m_UpdatePackageList.size()))
    return nullptr;
  return m_UpdatePackageList[size_t(m_UpdateIndex)].handler.Get();
}

}  // namespace ZorvFramework
