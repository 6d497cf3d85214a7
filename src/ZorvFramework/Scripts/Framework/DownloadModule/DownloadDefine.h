/*
 * Defines the callback signatures through which a download reports its start, progress, end or
 * failure, and the abstract call that hands a task and its callbacks to a downloader.
 */
#pragma once
// What the downloaders share: their callbacks and the in-memory downloader's
// interface.
#include <cstdint>
#include <functional>
#include <string>

namespace ZorvFramework {

using OnDownloadFinished = std::function<void(const std::string& fileName, int64_t download, int64_t totalFileLenght)>;
using OnDownloadError = std::function<void(const std::string& errorMsg)>;
using OnDownloadProgress = std::function<void(int64_t download, int64_t totalFileLenght)>;
using OnDownloadBegin = std::function<void(int64_t totalLength)>;
// True to accept the downloaded bytes.
using OnDownloadValidCheck = std::function<bool(const std::string& rawData)>;

class IHttpDownloader {
 public:
  // False means the task was refused; a caller then has to settle the task itself.
  virtual bool AddDownloadTask(const std::string& uri, const std::string& localPath, int32_t fileSize,
                               OnDownloadProgress onProgress, OnDownloadError onError, OnDownloadFinished onFinished,
                               OnDownloadBegin onBegin, OnDownloadValidCheck validChecker, bool logError) = 0;

 protected:
  // Protected and not virtual, so a downloader cannot be deleted through this interface.
  ~IHttpDownloader() = default;
};

}  // namespace ZorvFramework
