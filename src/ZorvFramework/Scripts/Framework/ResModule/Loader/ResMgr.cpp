/*
 * Keeps one resource object per key, builds the asset table from the shipped and downloaded
 * indexes, and limits how many load routines run together. Loaders obtain resources through GetRes
 * and hold them by count; once the map is marked dirty, the next Update removes those with no
 * count left. The dictionary owns the objects and the list beside it only points to them, so both
 * must change together.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"

#include <memory>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Log.h"
#include "Host/Preferences.h"
#include "ZorvFramework/Scripts/Framework/App/EngineDefine.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetBundleRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResFactory.h"
#include "ZorvFramework/Scripts/Tools/IO/FileMgr.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(ResMgr)

std::string ResMgr::Key(std::string_view name) {
  // The prefix must match in exact case; other spellings are keyed like ordinary asset names.
  for (std::string_view prefix : {"NetImage:", "NetText:", "HotUpdateRes:", "LocalMusic:"})
    if (name.starts_with(prefix)) return std::string(name);
  return Kivra::AssetKey(name);
}

void ResMgr::Init() {
  Log::Log_FrameWork("[ResMgr] init");
  ReloadABTable();
}

void ResMgr::ReloadABTable() {
  AssetDataTable& table = AssetDataTable::S();
  table.Reset();
  const std::string indexName(ProjectPathConfig::assetsBundleConfigFile);
  std::vector<std::string> shipped;
  FileMgr::S().GetFileInInner(indexName, &shipped);
  for (auto& path : shipped) table.LoadPackageFromFile(path);
  // Must run between the two loads: the table then holds only shipped packages to compare with,
  // and outdated downloads are deleted before their indexes are listed.
  ProcessNewInstall();
  std::vector<std::string> downloaded;
  PathHelper::GetFileInFolder(PathHelper::persistentDataPath4Res(), indexName, &downloaded);
  for (auto& path : downloaded) table.LoadPackageFromFile(path);
  table.SetI18NRes("EN");
}

bool ResMgr::CheckIsNewInstall() {
  Host::IPreferences& prefs = Host::Preferences();
  const std::string key = prefs.GetString(INNER_RES_PACKAGE, "");
  if (key.empty()) return true;
  const int32_t stored = prefs.GetInt(INNER_RES_BUILDTIME, 0);
  std::shared_ptr<AssetDataPackage> package = AssetDataTable::S().GetAssetDataPackage(key);
  // The recorded package is no longer in the table, so the build has changed.
  if (!package) return true;
  // Wraps like the stored 32 bits; a tick either way is the same build.
  const int32_t d = int32_t(uint32_t(package->buildTime()) - uint32_t(stored));
  return d < -1 || d > 1;
}

void ResMgr::ProcessNewInstall() {
  const bool isNew = CheckIsNewInstall();
  Log::i(std::string("Check Is New Install:") + (isNew ? "True" : "False"));
  if (!isNew) return;
  // A separate table, so the shared one still describes just the shipped files during the
  // comparison.
  auto downloaded = Kivra::Make<AssetDataTable>();
  std::vector<std::string> paths;
  const std::string indexName(ProjectPathConfig::assetsBundleConfigFile);
  PathHelper::GetFileInFolder(PathHelper::persistentDataPath4Res(), indexName, &paths);
  for (auto& path : paths) downloaded->LoadPackageFromFile(path);
  if (auto stale = ABUnitHelper::CalculateLateList(downloaded.Get(), &AssetDataTable::S(), false))
    for (auto& unit : *stale) {
      std::string path = PathHelper::AssetBundleName2PersistPath(unit.abName);
      if (!path.empty()) IOHelper::DeleteFile(path);
    }
  auto& all = AssetDataTable::S().allAssetDataPackages();
  // Recorded after the deletions, so a cleanup cut short is repeated at the next start. With no
  // package loaded, the old record stays.
  if (!all.empty()) {
    Host::IPreferences& prefs = Host::Preferences();
    prefs.SetString(INNER_RES_PACKAGE, all.front()->key());
    prefs.SetInt(INNER_RES_BUILDTIME, int32_t(uint32_t(all.front()->buildTime())));
    prefs.Save();
  }
}

IRes* ResMgr::GetRes(std::string_view name, bool createNew) {
  const std::string key = Key(name);
  auto it = m_ResDictionary.find(key);
  if (it != m_ResDictionary.end()) return it->second.Get();
  if (!createNew) return nullptr;
  // The factory gets the name as given, not the key. A failure is not remembered, so a later call
  // tries again.
  Kivra::Own<IRes> made = ResFactory::Create(name);
  if (!made) return nullptr;
  IRes* res = made.Get();
  m_ResDictionary.emplace(key, std::move(made));
  m_ResList.push_back(res);
  return res;
}

void ResMgr::PostIEnumeratorTask(IEnumeratorTask* task) {
  if (!task) return;
  // The queue entry keeps the task alive if it is a Kivra::Object; for any other task the cast
  // gives null and the poster must keep it.
  m_IEnumeratorTaskStack.push_back({task, Kivra::Own<Kivra::Object>(dynamic_cast<Kivra::Object*>(task))});
  TryStartNextIEnumeratorTask();
}

void ResMgr::PostEnumeratorTask(std::function<Kivra::Task<>()> task) {
  if (task) task();
}

void ResMgr::TryStartNextIEnumeratorTask() {
  if (m_IEnumeratorTaskStack.empty() || m_CurrentCoroutineCount >= m_MaxCoroutineCount) return;
  // Taken off the queue and counted before it starts, because a task may finish inside the start
  // call and come back here through OnIEnumeratorTaskFinish. With 10 posted and none finished, 8
  // run and 2 wait; each finish starts one more.
  Queued next = std::move(m_IEnumeratorTaskStack.front());
  m_IEnumeratorTaskStack.pop_front();
  ++m_CurrentCoroutineCount;
  // Exactly one finish per task, whatever the routine does.
  auto done = std::make_shared<bool>(false);
  Kivra::Ref<ResMgr> self(this);
  next.task->StartIEnumeratorTask([self, done] {
    // A second finish would lower the count twice and let more tasks run than the cap allows.
    if (std::exchange(*done, true)) return;
    if (ResMgr* mgr = self.Get()) mgr->OnIEnumeratorTaskFinish();
  });
}

void ResMgr::OnIEnumeratorTaskFinish() {
  --m_CurrentCoroutineCount;
  TryStartNextIEnumeratorTask();
}

void ResMgr::Update() {
  if (m_IsWorking && m_IsResMapDirty) RemoveUnusedRes();
}

void ResMgr::RemoveUnusedRes() {
  // Cleared first, so a release made during the sweep can ask for another one.
  m_IsResMapDirty = false;
  for (size_t i = m_ResList.size(); i-- > 0;) {
    if (i >= m_ResList.size()) continue;  // a release below removed more than one
    IRes* res = m_ResList[i];
    // ReleaseRes comes last because it acts: it must not run on a resource that is held or
    // loading.
    if (res->refCount() > 0 || res->resState() == eResState::kLoading || !res->ReleaseRes()) continue;
    auto it = m_ResDictionary.find(Key(res->name()));
    // Ownership moves out of the dictionary before the entry goes, so the object lives until it is
    // recycled.
    Kivra::Own<IRes> keep = it != m_ResDictionary.end() ? std::move(it->second) : Kivra::Own<IRes>(res);
    if (it != m_ResDictionary.end()) m_ResDictionary.erase(it);
    m_ResList.erase(m_ResList.begin() + std::ptrdiff_t(i));
    keep->Recycle2Cache();
  }
}

void ResMgr::Dump() {
  std::string text = "## BEGIN DUMP ALL AssetBundle State\n";
  text += "# ActiveCount:" + std::to_string(AssetBundleRes::s_ActiveCount) + "\n";
  for (IRes* res : m_ResList)
    if (dynamic_cast<AssetBundleRes*>(res)) text += "    #ABName:" + res->name() + "\n";
  text += "## END DUMP ALL AssetBundle State";
  Log::i(text);
}

}  // namespace ZorvFramework
