#pragma once
// A file to fetch, as the downloader sees it. The downloader writes beside
// the local path and replaces the old file only once the new one is whole
// and has passed OnValidCheck.
#include <cstdint>
#include <string>

namespace ZorvFramework {

class IDownloadTask {
 public:
  virtual std::string localResPath() const = 0;
  virtual bool needDownload() const = 0;
  virtual std::string url() const = 0;
  virtual int32_t fileSize() const = 0;
  virtual bool logError() const = 0;
  virtual void SetDownloadProgress(int32_t totalSize, int32_t download) = 0;
  virtual void DeleteOldResFile() = 0;
  virtual void OnDownLoadResult(bool result) = 0;
  virtual bool OnValidCheck(const std::string& raw) = 0;

 protected:
  ~IDownloadTask() = default;
};

// Where download tasks go; the downloader installs itself here.
class IResDownloader {
 public:
  virtual ~IResDownloader() = default;
  virtual void AddDownloadTask(IDownloadTask* task) = 0;
  virtual void RemoveDownloadTask(IDownloadTask* task) = 0;

  // Null until a downloader is installed.
  static IResDownloader* Current();
  static void Install(IResDownloader* downloader);
};

}  // namespace ZorvFramework
