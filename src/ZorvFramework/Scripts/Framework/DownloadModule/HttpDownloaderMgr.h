#pragma once
// A resumable downloader: one file at a time, streamed into "<file>.temp" on
// the HTTP client's thread and renamed into place once whole. An interrupted
// download goes on from the last byte but one of the temporary file (that
// byte is fetched again); a server that ignores the range and answers 200
// starts the file afresh, and a body shorter than announced is an error. On
// mobile data a file above 1 MiB stops after its headers and waits for the
// user's decision, the partial file kept.
//
// The client's thread changes only the transfer's own state, under its lock;
// the main thread takes one snapshot of it a tick. The request is made and
// stopped on the main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "ZorvFramework/Scripts/Framework/DownloadModule/DownloadDefine.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace Host {
class HttpStreamHandle;
}

namespace ZorvFramework {

class HttpDownloaderMgr : public TMonoSingleton<HttpDownloaderMgr> {
  KIVRA_COMPONENT(HttpDownloaderMgr, TMonoSingleton<HttpDownloaderMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/HttpDownloaderMgr";
  static constexpr const char* TimeOutError = "Time-Out";
  static constexpr int BUFFER_SIZE = 204800;
  static constexpr int TIME_OUT = 10;  // seconds without a sign of life
  static constexpr int64_t kAskOnMobileDataAbove = 1048576;
  enum class DownloadEvent { Begin = 0, Error = 1, Progress = 2, Finish = 3, DownloadOrExit = 4 };

  // Refused (false, and an error line) while a download runs or waits to
  // start, or without an address, a place, an error and a finish callback.
  // The download starts next frame.
  bool AddDownloadTask(const std::string& uri, const std::string& localPath, OnDownloadProgress onProgress,
                       OnDownloadError onError, OnDownloadFinished onFinished, OnDownloadBegin onBegin = nullptr);
  // The user's answer on mobile data; neither starts the download again.
  void WorkForground() { m_IsWaitDownloadOrExit = false; }
  void ShowDownloadOrExitPanel() { m_IsWaitDownloadOrExit = false; }

  int64_t alreadyDownloadByte() const { return m_CurrentDownloadByte; }
  const std::string& targetFile() const { return m_SaveFile; }
  bool isDownloading() const { return m_IsDownloading; }
  bool isWaitDownloadOrExit() const { return m_IsWaitDownloadOrExit; }
  // Where the current download resumed; -1 when its temporary file could not be prepared.
  int64_t startPosition() const { return m_StartPosition; }

  void Update() override;
  void OnDestroy() override;

 private:
  struct Transfer;
  void StartTransfer();
  void HandleError(const std::string& errorMsg);
  void StopTransfer();
  static int64_t NowSeconds();

  std::string m_ErrorMsg;
  std::string m_Uri, m_SaveFile;
  OnDownloadFinished m_OnFinished;
  OnDownloadError m_OnError;
  OnDownloadProgress m_OnProgress;
  OnDownloadBegin m_OnDownloadBegin;
  std::shared_ptr<Transfer> m_Transfer;
  std::shared_ptr<Host::HttpStreamHandle> m_Request;
  int64_t m_FileLength = 0;
  int64_t m_CurrentDownloadByte = 0;
  int64_t m_StartPosition = 0;
  std::string m_TmpFile;
  bool m_IsDownloading = false;
  bool m_UseWifi = true;
  int32_t m_TaskCount = 0;
  int64_t m_LastResponseTime = 0;
  uint64_t m_SeenActivity = 0;
  bool m_IsWaitDownloadOrExit = false;
};

}  // namespace ZorvFramework
