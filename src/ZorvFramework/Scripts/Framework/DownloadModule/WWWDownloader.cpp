/*
 * Fetches a whole file into memory, checks it and then writes it to disk. A coroutine waits for
 * the request and raises an event, and Update acts on events and watches for a stalled download. A
 * successful download takes two events: Downloaded, which saves the file, and Finish, which tells
 * the caller on a later Update. Clear drops the request and callbacks, but only once
 * m_IsDownloading is false.
 */
#include "ZorvFramework/Scripts/Framework/DownloadModule/WWWDownloader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(WWWDownloader)

int64_t WWWDownloader::NowSeconds() { return Kivra::Clock::Current().WallNowMs() / 1000; }

bool WWWDownloader::AddDownloadTask(const std::string& uri, const std::string& localPath, int32_t fileSize,
                                    OnDownloadProgress onProgress, OnDownloadError onError,
                                    OnDownloadFinished onFinished, OnDownloadBegin onBegin,
                                    OnDownloadValidCheck validChecker, bool logError) {
  // The first condition that holds gives the message. The progress, begin and check callbacks may
  // be empty.
  const char* refusal = m_IsDownloading           ? "WWWDownloader is busy!"
                        : uri.empty()             ? "uri is empty"
                        : localPath.empty()       ? "LocalPath is empty"
                        : !onError || !onFinished ? "onError & onFinshed should not be null!"
                                                  : nullptr;
  if (refusal) {
    Kivra::Log::Error(refusal);
    return false;
  }
  // Has to come before the assignments, since it empties the callbacks.
  Clear();
  m_Uri = uri;
  m_SaveFile = localPath;
  m_FileSize = fileSize;
  m_OnProgress = std::move(onProgress);
  m_OnError = std::move(onError);
  m_OnFinished = std::move(onFinished);
  m_OnDownloadBegin = std::move(onBegin);
  m_OnValidCheck = std::move(validChecker);
  m_LogError = logError;
  m_IsDownloading = true;
  m_PreSize = 0;
  m_LastChangeTime = NowSeconds();
  m_WWW = std::make_shared<WebDownload>(m_Uri, float(TIME_OUT));
  Download(m_WWW);
  return true;
}

void WWWDownloader::Clear() {
  // Does nothing during a download, so code that wants to end one lowers the flag first, as Abort
  // does.
  if (m_IsDownloading) return;
  if (m_WWW) m_WWW->Dispose();
  m_WWW.reset();
  m_PreSize = 0;
  m_LastChangeTime = 0;
  m_Event.clear();
  m_OnFinished = nullptr;
  m_OnError = nullptr;
  m_OnProgress = nullptr;
  m_OnDownloadBegin = nullptr;
  m_OnValidCheck = nullptr;
}

// Drops the callbacks with the request, so the caller of a stopped download hears no result.
void WWWDownloader::Abort() {
  m_IsDownloading = false;
  Clear();
}

Kivra::Routine WWWDownloader::Download(std::shared_ptr<WebDownload> www) {
  // The coroutine holds its own reference to the request; comparing it with m_WWW shows whether it
  // is still the current one.
  co_await Kivra::Until([this, www] { return www->isDone() || m_WWW != www; });
  if (m_WWW != www) co_return;  // stopped, or replaced by a later download
  if (std::string error = www->error(); !error.empty()) {
    // Stays empty when m_LogError is off, so the error callback then gets an empty message.
    std::string text;
    if (m_LogError) {
      text = Kivra::Format("WWWDownload :{0}, WWW Errors:{1}", m_Uri, error);
      Kivra::Log::Error(text);
    }
    m_IsDownloading = false;
    Raise(DownloadEvent::Error, text);
  } else {
    Raise(DownloadEvent::Downloaded);
  }
}

// There is one message slot, so the text belongs to the latest event.
void WWWDownloader::Raise(DownloadEvent e, std::string msg) {
  m_Event.push_back(e);
  m_EventMsg = std::move(msg);
}

void WWWDownloader::Update() {
  if (!m_Event.empty()) {
    const DownloadEvent e = m_Event.back();
    // The latest event wins and older ones are dropped. The list is emptied before the switch
    // because saving the file raises the next event.
    m_Event.clear();
    switch (e) {
      case DownloadEvent::Error: {
        m_IsDownloading = false;
        // The callback and message are copied first because Clear empties m_OnError. Calling it
        // last lets it start another download at once, which the Clear would otherwise wipe out.
        OnDownloadError report = m_OnError;
        const std::string msg = m_EventMsg;
        Clear();
        if (report) report(msg);
        break;
      }
      case DownloadEvent::Downloaded:
        SavaFileFromMemory();
        break;
      case DownloadEvent::Finish: {
        OnDownloadFinished report = m_OnFinished;
        const std::string file = m_SaveFile;
        Clear();
        // The two sizes are passed as 0, so a receiver can rely on the file name alone.
        if (report) report(file, 0, 0);
        break;
      }
      default:
        break;  // progress and begin are not reported by this downloader
    }
  }
  if (!m_IsDownloading || !m_WWW) return;
  // Any change in progress restarts the wait, so a slow download may outlast TIME_OUT as long as
  // it keeps moving.
  if (const float progress = m_WWW->progress(); progress != m_PreSize) {
    m_PreSize = progress;
    m_LastChangeTime = NowSeconds();
  } else if (NowSeconds() - m_LastChangeTime > TIME_OUT) {
    m_IsDownloading = false;  // the download is over for us: a late answer must not count
    m_WWW->Dispose();
    Raise(DownloadEvent::Error, "TimeOut");
  }
}

void WWWDownloader::SavaFileFromMemory() {
  if (!m_WWW) {
    Raise(DownloadEvent::Error, "SavaFileFromMemory Error");
    return;
  }
  m_IsDownloading = false;
  const std::string raw = m_WWW->bytes();
  // Checked before the disk is touched, so rejected data leaves an existing file as it was.
  if (m_OnValidCheck && !m_OnValidCheck(raw)) {
    Raise(DownloadEvent::Error, "Raw Data Invalid.");
    return;
  }
  namespace fs = std::filesystem;
  // Written beside its place and renamed there, so the old file stays whole
  // until the new one is.
  const std::string temp = m_SaveFile + ".temp";
  try {
    // "a/b/c.bin" needs the folder "a/b"; a bare name or a file directly under the root needs
    // none.
    if (auto slash = m_SaveFile.rfind('/'); slash != std::string::npos && slash > 0)
      fs::create_directories(m_SaveFile.substr(0, slash));
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(raw.data(), std::streamsize(raw.size()));
      // Closed before the test, because buffered bytes may fail to reach the disk only at this
      // point.
      out.close();
      if (!out) throw std::runtime_error("cannot write " + temp);
    }
    fs::rename(temp, m_SaveFile);
  } catch (const std::exception& ex) {
    Kivra::Log::Error(ex.what());
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot keep the error
    // from being raised.
    fs::remove(temp, ec);
    Raise(DownloadEvent::Error, "## Write WWW Download Data in File Error:" + m_SaveFile);
    return;
  }
  Raise(DownloadEvent::Finish);
}

}  // namespace ZorvFramework
