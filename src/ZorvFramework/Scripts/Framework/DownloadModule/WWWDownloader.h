#pragma once
// Downloads one file at a time into memory, checks it, writes it beside its
// place and renames it there, and reports on the main thread: the error one
// frame after the download ends, the finish two frames after. A download
// whose progress stands still for more than ten seconds fails with "TimeOut".
#include <memory>
#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Framework/DownloadModule/DownloadDefine.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"
#include "ZorvFramework/Scripts/Tools/Net/WebDownload.h"

namespace ZorvFramework {

class WWWDownloader : public TMonoSingleton<WWWDownloader>, public IHttpDownloader {
  KIVRA_COMPONENT(WWWDownloader, TMonoSingleton<WWWDownloader>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/WWWDownloader";
  static constexpr int TIME_OUT = 10;
  enum class DownloadEvent { Begin = 0, Error = 1, Progress = 2, Downloaded = 3, Finish = 4, DownloadOrExit = 5 };

  // Refused (false, and an error line) while busy or without a place, an
  // address, an error and a finish callback.
  bool AddDownloadTask(const std::string& uri, const std::string& localPath, int32_t fileSize,
                       OnDownloadProgress onProgress, OnDownloadError onError, OnDownloadFinished onFinished,
                       OnDownloadBegin onBegin, OnDownloadValidCheck validChecker, bool logError) override;
  // Forgets everything, unless a download runs.
  void Clear();
  // Stops the download in progress; none of its callbacks runs.
  void Abort();

  bool isDownloading() const { return m_IsDownloading; }
  float alreadyDownloadProgress() const { return m_WWW ? m_WWW->progress() : 0; }
  int32_t alreadyDownloadSize() const { return int32_t(alreadyDownloadProgress() * float(m_FileSize)); }
  const std::string& targetFile() const { return m_SaveFile; }

  void Update() override;

 private:
  Kivra::Routine Download(std::shared_ptr<WebDownload> www);
  void Raise(DownloadEvent e, std::string msg = {});
  void SavaFileFromMemory();
  static int64_t NowSeconds();

  std::string m_Uri;
  std::string m_SaveFile;
  bool m_IsDownloading = false;
  std::string m_EventMsg;
  std::vector<DownloadEvent> m_Event;  // a stack: the newest is handled, the rest dropped
  OnDownloadFinished m_OnFinished;
  OnDownloadError m_OnError;
  OnDownloadProgress m_OnProgress;
  OnDownloadBegin m_OnDownloadBegin;
  OnDownloadValidCheck m_OnValidCheck;
  std::shared_ptr<WebDownload> m_WWW;
  float m_PreSize = 0;
  int64_t m_LastChangeTime = 0;
  int32_t m_FileSize = 0;
  bool m_LogError = false;
};

}  // namespace ZorvFramework
