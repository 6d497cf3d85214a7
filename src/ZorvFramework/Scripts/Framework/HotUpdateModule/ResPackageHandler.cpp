#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResPackageHandler.h"

#include <filesystem>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/DownloadModule/WWWDownloader.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/UrlRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"
#include "ZorvFramework/Scripts/Tools/Zip/ZipMgr.h"

namespace ZorvFramework {

namespace fs = std::filesystem;

ResPackageHandler::ResPackageHandler(ResPackage package) : m_Package(std::move(package)), m_Record(&m_Package) {}

ResPackageHandler::~ResPackageHandler() { ReleaseLoader(); }

bool ResPackageHandler::RefuseWhileWorking() const {
  if (!m_Loader) return false;
  Log::w("Package Handler is Working.");
  return true;
}

void ResPackageHandler::ReleaseLoader() {
  if (Kivra::Own<ResLoader> loader = std::move(m_Loader)) loader->Recycle2Cache();
}

std::string ResPackageHandler::currentUpdateFile() const {
  WWWDownloader* www = WWWDownloader::S();
  return www ? www->targetFile() : std::string();
}

bool ResPackageHandler::Queue(const std::string& resName, const std::string& localPath, const std::string& url,
                              int32_t size, bool perBundle) {
  auto* res = dynamic_cast<HotUpdateRes*>(ResMgr::S()->GetRes(resName, true));
  if (!res) {
    Kivra::Log::Error("not a hot-update resource: " + resName);
    return false;
  }
  res->SetUpdateInfo(localPath, url, size, nullptr);
  return m_Loader->Add2Load(resName, perBundle ? ResListener(this, &ResPackageHandler::OnBundleLoaded) : ResListener());
}

// ---- the check -------------------------------------------------------------------

void ResPackageHandler::ApplyUpdateRecord() {
  m_Record.Load();
  m_Record.ModifyAssetDataTable(AssetDataTable::S());
  m_Record.Close();
}

void ResPackageHandler::CheckUpdateList(Listener callback) {
  if (RefuseWhileWorking()) return;
  ApplyUpdateRecord();
  m_Loader = ResLoader::Allocate(kLoaderName);
  m_CheckListener = std::move(callback);
  const std::string config = m_Package.configFile();
  const std::string resName = AssetName2ResName(config);
  Queue(resName, PathHelper::persistentDownloadCachePath() + config, m_Package.GetAssetUrl(config), 1000, false);
  Kivra::Ref<ResPackageHandler> self(this);
  Kivra::Own<ResLoader> loader = m_Loader;
  loader->LoadAsync([self, loader, resName] {
    if (!self || self->m_Loader != loader) return;
    IRes* res = ResMgr::S()->GetRes(resName, false);
    self->OnConfigLoaded(res && res->resState() == eResState::kReady);
  });
}

void ResPackageHandler::OnConfigLoaded(bool success) {
  Kivra::Own<ResPackageHandler> keep(this);
  if (!success) {
    Kivra::Log::Error("Download remote abConfig File Failed.");
  } else {
    // A damaged index, or one naming a bundle outside its folder, is logged
    // and skipped by the reader: then there is nothing to fetch.
    auto remote = Kivra::Make<AssetDataTable>();
    try {
      remote->LoadPackageFromFile(PathHelper::persistentDownloadCachePath() + m_Package.configFile());
    } catch (const std::exception& e) {
      Kivra::Log::Error(e.what());
    }
    std::vector<ABUnit>& list = m_NeedUpdateFileList.emplace(
        ABUnitHelper::CalculateLateList(&AssetDataTable::S(), remote.Get(), true).value_or(std::vector<ABUnit>{}));
    for (const std::string& name : m_Package.updateBlackList()) {
      for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->abName == name) {
          list.erase(std::next(it).base());
          break;
        }
    }
    m_NeedUpdateFileCount = int32_t(list.size());
    m_NeedUpdateFileSize = 0;
    for (const ABUnit& u : list) m_NeedUpdateFileSize += float(u.fileSize);
  }
  ReleaseLoader();
  if (Listener done = std::exchange(m_CheckListener, nullptr)) done(this);
}

// ---- the update ------------------------------------------------------------------

void ResPackageHandler::StartUpdate(Listener callback) {
  if (!needUpdate()) {
    Log::i("No Update List For Update");
    if (callback) callback(this);
    return;
  }
  if (m_Loader) {  // refused: the step under way reports on its own
    RefuseWhileWorking();
    return;
  }
  m_UpdateListener = std::move(callback);
  m_RetryPasses = 0;
  m_HasRefused = false;
  m_UpdateFailedList.clear();
  StartPass(*m_NeedUpdateFileList);
}

void ResPackageHandler::StartPass(std::vector<ABUnit> bundles) {
  if (RefuseWhileWorking()) return;
  m_Loader = ResLoader::Allocate(kLoaderName);
  m_UpdateUnitMap.clear();
  for (const ABUnit& unit : bundles) {
    if (!PathHelper::IsSafeRelativePath(unit.abName)) {
      Kivra::Log::Error("Update Res Failed: a bundle name outside its folder: " + unit.abName);
      m_HasRefused = true;  // never fetched, never retried
      continue;
    }
    const std::string resName = AssetName2ResName(unit.abName);
    m_UpdateUnitMap[resName] = unit;
    const std::string relative = m_Package.GetABLocalRelativePath(unit.abName);
    if (!Queue(resName, PathHelper::persistentDataPath4Res() + relative, m_Package.GetAssetUrl(relative), unit.fileSize,
               true))
      m_UpdateFailedList.push_back(unit);
  }
  Kivra::Ref<ResPackageHandler> self(this);
  Kivra::Own<ResLoader> loader = m_Loader;
  loader->LoadAsync([self, loader] {
    if (self && self->m_Loader == loader) self->OnPassEnd();
  });
}

void ResPackageHandler::OnBundleLoaded(bool success, IRes* res) {
  auto it = res ? m_UpdateUnitMap.find(res->name()) : m_UpdateUnitMap.end();
  if (it == m_UpdateUnitMap.end()) return;
  const ABUnit& unit = it->second;
  if (success) {
    m_AlreadyUpdateFileSize += float(unit.fileSize);
    ++m_AlreadyUpdateFileCount;
    m_Record.AddRecord(unit.abName, unit.md5, unit.fileSize, unit.buildTime);
  } else {
    Kivra::Log::Error("Update Res Failed:" + res->name());
    m_UpdateFailedList.push_back(unit);
  }
}

void ResPackageHandler::OnPassEnd() {
  Kivra::Own<ResPackageHandler> keep(this);
  if (!m_UpdateFailedList.empty() && m_RetryPasses < kMaxRetryPasses) {
    ReleaseLoader();
    ++m_RetryPasses;
    Log::w("## Try Start Update Failed Res.");
    std::vector<ABUnit> again = std::exchange(m_UpdateFailedList, {});
    StartPass(std::move(again));
    return;
  }
  m_UpdateResult = m_UpdateFailedList.empty() && !m_HasRefused && m_Loader->IsAllResLoadSuccess();
  ReleaseLoader();
  if (m_UpdateResult) {
    m_NeedUpdateFileList.reset();
    m_UpdateUnitMap.clear();
    MoveABConfig2Use();
    m_Record.Delete();
  } else {
    m_Record.Close();  // kept: the next check goes on from it
  }
  if (Listener done = std::exchange(m_UpdateListener, nullptr)) done(this);
}

void ResPackageHandler::OnFailedStartTimeReach(int) {
  if (m_UpdateFailedList.empty() || m_Loader) return;
  Log::w("## Try Start Update Failed Res.");
  std::vector<ABUnit> again = std::exchange(m_UpdateFailedList, {});
  StartPass(std::move(again));
}

void ResPackageHandler::MoveABConfig2Use() {
  const std::string from = PathHelper::persistentDownloadCachePath() + m_Package.configFile();
  const std::string to = PathHelper::persistentDataPath4Res() + m_Package.configFile();
  std::error_code ec;
  fs::create_directories(fs::path(to).parent_path(), ec);
  fs::rename(from, to, ec);
  if (ec) {
    Kivra::Log::Error("cannot put the new index in place: " + ec.message());
    return;
  }
  // The running index learns the new bundles too, so a later check while
  // the app runs finds nothing to fetch again.
  AssetDataTable::S().LoadPackageFromFile(to);
}

// ---- the whole package as one archive ----------------------------------------------

void ResPackageHandler::DownloadPackage(Listener callback) {
  if (RefuseWhileWorking()) return;
  m_Loader = ResLoader::Allocate(kLoaderName);
  m_DownloadListener = std::move(callback);
  const std::string resName = AssetName2ResName(m_Package.packageName());
  Queue(resName,
        PathHelper::persistentDownloadCachePath() + m_Package.relativeLocalParentFolder() + m_Package.zipFileName(),
        m_Package.zipUrl(), 10000, false);
  Kivra::Ref<ResPackageHandler> self(this);
  Kivra::Own<ResLoader> loader = m_Loader;
  loader->LoadAsync([self, loader] {
    if (!self || self->m_Loader != loader) return;
    Kivra::Own<ResPackageHandler> keep(self.Get());
    self->ReleaseLoader();
    if (Listener done = std::exchange(self->m_DownloadListener, nullptr)) done(self.Get());
  });
}

void ResPackageHandler::UnZipPackage(UnZipListener callback) {
  const std::string zip =
      PathHelper::persistentDownloadCachePath() + m_Package.relativeLocalParentFolder() + m_Package.zipFileName();
  Kivra::Ref<ResPackageHandler> self(this);
  auto shared = std::make_shared<UnZipListener>(std::move(callback));
  ZipMgr::S()->UnZip(
      zip, PathHelper::persistentDataPath4Res() + m_Package.relativeLocalParentFolder(),
      [self, shared](const std::string&, const std::string&) {
        if (self && *shared) (*shared)(self.Get(), true);
      },
      [self, shared](const std::string&, const std::string&, const std::string&) {
        if (self && *shared) (*shared)(self.Get(), false);
      });
}

// ---- reports ---------------------------------------------------------------------

std::optional<std::vector<ABUnit>> ResPackageHandler::CalculateDeleteList(const AssetDataTable* local,
                                                                          const AssetDataTable* remote) {
  if (!local || !remote) return std::nullopt;
  if (remote->GetAllABUnit().empty()) return std::nullopt;
  std::vector<ABUnit> out;
  const std::vector<ABUnit> units = local->GetAllABUnit();
  for (auto it = units.rbegin(); it != units.rend(); ++it)
    if (!remote->GetABUnit(it->abName)) out.push_back(*it);
  return out;
}

void ResPackageHandler::Dump() const {
  if (!m_NeedUpdateFileList) {
    Log::i("Not Need 2 Update");
    return;
  }
  std::string text = "#Package:" + m_Package.packageName();
  for (const ABUnit& u : *m_NeedUpdateFileList) text += "\n    :" + u.ToString();
  Log::i(text);
}

}  // namespace ZorvFramework
