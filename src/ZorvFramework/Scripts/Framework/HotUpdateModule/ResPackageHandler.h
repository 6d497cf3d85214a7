#pragma once
// Checks and updates one package: the remote index is fetched into the
// download cache, the bundles that are new or newer than the running index
// knows are fetched one by one into the downloaded-resources folder (each
// recorded once it is in), and only an update that fetched every bundle puts
// the new index in place and deletes the record. A bundle that fails is
// tried again in further passes, at most kMaxRetryPasses of them; a bundle
// name that would lead outside the package's folder is never fetched.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Object.h"
#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResPackage.h"
#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResUpdateRecord.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataPackage.h"

namespace ZorvFramework {

class AssetDataTable;
class IRes;
class ResLoader;

class ResPackageHandler : public Kivra::Object {
 public:
  using Listener = std::function<void(ResPackageHandler* handler)>;
  using UnZipListener = std::function<void(ResPackageHandler* handler, bool unpacked)>;
  static constexpr int kMaxRetryPasses = 3;
  static constexpr const char* kLoaderName = "ResPackageHolder";

  explicit ResPackageHandler(ResPackage package);
  ~ResPackageHandler() override;

  // Fetches the remote index and works out the bundles to fetch; a failed
  // fetch leaves the list as it was.
  void CheckUpdateList(Listener callback);
  void StartUpdate(Listener callback);
  // The whole package as one archive, and its unpacking.
  void DownloadPackage(Listener callback);
  void UnZipPackage(UnZipListener callback);
  // Another pass over the bundles that failed, on demand.
  void OnFailedStartTimeReach(int count);

  // The bundles of `local` that `remote` lacks, last first; none when either
  // is missing or `remote` holds no bundle.
  static std::optional<std::vector<ABUnit>> CalculateDeleteList(const AssetDataTable* local,
                                                                const AssetDataTable* remote);
  void Dump() const;

  const ResPackage& package() const { return m_Package; }
  bool updateResult() const { return m_UpdateResult; }
  bool needUpdate() const { return m_NeedUpdateFileList && !m_NeedUpdateFileList->empty(); }
  const std::optional<std::vector<ABUnit>>& needUpdateFileList() const { return m_NeedUpdateFileList; }
  float needUpdateFileSize() const { return m_NeedUpdateFileSize; }
  int32_t needUpdateFileCount() const { return m_NeedUpdateFileCount; }
  float alreadyUpdateFileSize() const { return m_AlreadyUpdateFileSize; }
  int32_t alreadyUpdateFileCount() const { return m_AlreadyUpdateFileCount; }
  bool isWorking() const { return bool(m_Loader); }
  const ResUpdateRecord& record() const { return m_Record; }
  // The file the downloader is writing.
  std::string currentUpdateFile() const;

  static std::string AssetName2ResName(const std::string& name) { return "HotUpdateRes:" + name; }

 private:
  bool RefuseWhileWorking() const;
  void ApplyUpdateRecord();
  // Queues one file on the running loader.
  bool Queue(const std::string& resName, const std::string& localPath, const std::string& url, int32_t size,
             bool perBundle);
  void OnConfigLoaded(bool success);
  void StartPass(std::vector<ABUnit> bundles);
  void OnBundleLoaded(bool success, IRes* res);
  void OnPassEnd();
  void ReleaseLoader();
  void MoveABConfig2Use();

  bool m_UpdateResult = false;
  ResPackage m_Package;
  std::optional<std::vector<ABUnit>> m_NeedUpdateFileList;
  std::map<std::string, ABUnit> m_UpdateUnitMap;
  Kivra::Own<ResLoader> m_Loader;
  Listener m_CheckListener, m_DownloadListener, m_UpdateListener;
  ResUpdateRecord m_Record;
  std::vector<ABUnit> m_UpdateFailedList;
  float m_NeedUpdateFileSize = 0;
  int32_t m_NeedUpdateFileCount = 0;
  float m_AlreadyUpdateFileSize = 0;
  int32_t m_AlreadyUpdateFileCount = 0;
  int m_RetryPasses = 0;
  bool m_HasRefused = false;  // a bundle of this update was refused for its name
};

}  // namespace ZorvFramework
