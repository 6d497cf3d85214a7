/*
 * Streams one HTTP download to disk and reports it on the main thread. AddDownloadTask stores the
 * request, Update starts it, and the client's thread then feeds a shared Transfer, which writes
 * the bytes and queues events. Update takes one event a tick and runs the matching callback
 * outside the lock. Failures from either thread pass through Transfer::Fail, so they reach the
 * error callback by the same queue.
 */
#include "ZorvFramework/Scripts/Framework/DownloadModule/HttpDownloaderMgr.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Host/Http.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(HttpDownloaderMgr)

namespace fs = std::filesystem;
using Event = HttpDownloaderMgr::DownloadEvent;

namespace {
// The status's name and its usual description, for the error line and callback.
std::pair<std::string, std::string> StatusText(int code) {
  switch (code) {
    case 300:
      return {"MultipleChoices", "Multiple Choices"};
    case 301:
      return {"MovedPermanently", "Moved Permanently"};
    case 302:
      return {"Found", "Found"};
    case 304:
      return {"NotModified", "Not Modified"};
    case 400:
      return {"BadRequest", "Bad Request"};
    case 401:
      return {"Unauthorized", "Unauthorized"};
    case 403:
      return {"Forbidden", "Forbidden"};
    case 404:
      return {"NotFound", "Not Found"};
    case 408:
      return {"RequestTimeout", "Request Timeout"};
    case 410:
      return {"Gone", "Gone"};
    case 416:
      return {"RequestedRangeNotSatisfiable", "Range Not Satisfiable"};
    case 500:
      return {"InternalServerError", "Internal Server Error"};
    case 502:
      return {"BadGateway", "Bad Gateway"};
    case 503:
      return {"ServiceUnavailable", "Service Unavailable"};
    case 504:
      return {"GatewayTimeout", "Gateway Timeout"};
    default:
      return {std::to_string(code), "HTTP " + std::to_string(code)};
  }
}

// Gives -1 for an empty value, one that does not begin with a number, or one too large for 64
// bits, so a length of 0 stays distinct from an unknown one.
int64_t HeaderNumber(const Kivra::OrderedMap<std::string, std::string>& headers, const std::string& name) {
  const std::string& v = headers.get(name);
  int64_t n = -1;
  if (v.empty() || std::from_chars(v.data(), v.data() + v.size(), n).ec != std::errc()) return -1;
  return n;
}

// The first byte of "bytes 999-1999/2000", or -1.
int64_t RangeStart(const std::string& contentRange) {
  auto sp = contentRange.find(' ');
  if (sp == std::string::npos) return -1;
  int64_t n = -1;
  const char* at = contentRange.data() + sp + 1;
  if (std::from_chars(at, contentRange.data() + contentRange.size(), n).ec != std::errc()) return -1;
  return n;
}
}  // namespace

// One download: the sink on the client's thread, the file, and what the main
// thread reads. Everything below is guarded by `lock`.
struct HttpDownloaderMgr::Transfer final : Host::HttpStreamSink {
  // A copy of the shared state, so that the main thread can run callbacks without holding the
  // lock.
  struct Snapshot {
    bool hasEvent = false;
    Event event = Event::Begin;
    std::string errorMsg;
    int64_t fileLength = 0, current = 0, startPosition = 0;
    uint64_t activity = 0;
  };

  std::mutex lock;
  std::string saveFile, tmpFile;
  FILE* file = nullptr;
  std::deque<Event> events;
  std::string errorMsg;
  int64_t startPosition = 0, fileLength = 0, current = 0;
  uint64_t activity = 0;  // bumped at every sign of life
  bool useWifi = true;
  bool headSeen = false;
  bool failed = false;   // the first failure is the one reported
  bool stopped = false;  // the main thread is done with it

  ~Transfer() override { CloseFile(); }

  void CloseFile() {
    if (file) std::fclose(file);
    file = nullptr;
  }
  // Replaces events not yet delivered with a single Error, so no progress or finish is reported
  // after a failure. The temporary file is closed but stays on disk, where a later try can resume
  // from it.
  void Fail(const std::string& msg) {  // lock held
    failed = true;
    events.assign(1, Event::Error);
    errorMsg = msg;
    CloseFile();
  }

  // Hands out at most one event, in the order queued, but the numbers are the latest ones: a Begin
  // taken late may come with bytes already counted.
  Snapshot Take() {
    std::lock_guard g(lock);
    Snapshot s{false, Event::Begin, errorMsg, fileLength, current, startPosition, activity};
    if (!events.empty()) {
      s.hasEvent = true;
      s.event = events.front();
      events.pop_front();
    }
    return s;
  }

  bool OnHead(int code, const Kivra::OrderedMap<std::string, std::string>& headers) override {
    std::lock_guard g(lock);
    // After a stop or a failure the sink refuses further input, so a late answer cannot alter a
    // result already settled.
    if (stopped || failed) return false;
    headSeen = true;
    ++activity;
    if (code >= 300) {
      auto [name, desc] = StatusText(code);
      Kivra::Log::Error("StatusCode=" + name + ", desc=" + desc);
      Fail(desc);
      return false;
    }
    if (startPosition > 0 && code != 206) {
      // The range was ignored: what comes is the whole file, so start it afresh.
      if (!file || std::fflush(file) != 0 || ftruncate(fileno(file), 0) != 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        Fail("#OnResponeCallbackcannot restart " + tmpFile);
        return false;
      }
      startPosition = 0;
    } else if (code == 206 && RangeStart(headers.get("content-range")) != startPosition) {
      Fail("#OnResponeCallbackthe answer's range does not start at " + std::to_string(startPosition));
      return false;
    }
    // For a partial answer this counts the remainder only: resuming at 999 with a content-length
    // of 1001 gives 2000 in all. Without a length, fileLength is -1, which switches off both the
    // mobile-data limit here and the size check in OnEnd.
    const int64_t length = HeaderNumber(headers, "content-length");
    fileLength = length >= 0 ? startPosition + length : -1;
    current = startPosition;
    events.push_back(Event::Begin);
    // The limit applies to the whole file, kept part included, and exactly 1048576 bytes still
    // passes. Begin is queued first, so it is delivered one tick before the question.
    if (!useWifi && fileLength > kAskOnMobileDataAbove) {
      events.push_back(Event::DownloadOrExit);
      CloseFile();  // the partial file stays, for a later resume
      stopped = true;
      return false;
    }
    return true;
  }

  bool OnData(std::string_view chunk) override {
    std::lock_guard g(lock);
    if (stopped || failed) return false;
    // Append mode puts the chunk after whatever the file already holds.
    if (!file && !(file = std::fopen(tmpFile.c_str(), "ab"))) {
      Fail("#OnReadCallback:" + std::string(std::strerror(errno)));
      return false;
    }
    if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size()) {
      Fail("#OnReadCallback:" + std::string(std::strerror(errno)));
      return false;
    }
    current += int64_t(chunk.size());
    ++activity;
    // Chunks can arrive faster than ticks. The one report left carries the newest byte count,
    // because Take reads `current` at delivery.
    std::erase(events, Event::Progress);  // one pending progress report at most
    events.push_back(Event::Progress);
    return true;
  }

  void OnEnd(const std::string& error) override {
    std::lock_guard g(lock);
    if (stopped || failed) return;
    if (!error.empty()) {
      Fail((headSeen ? "#OnReadCallback:" : "#OnResponeCallback") + error);
      return;
    }
    // Catches a connection that closed early but without an error, before the short file could
    // take the final name.
    if (fileLength >= 0 && current != fileLength) {
      Fail("#OnReadCallback:the body ended after " + std::to_string(current) + " of " + std::to_string(fileLength) +
           " bytes");
      return;
    }
    // Flushing separately from closing reveals a failed write, such as a full disk, while the
    // rename can still be held back.
    const bool flushed = !file || std::fflush(file) == 0;
    CloseFile();
    std::error_code ec;
    // Both names are in the same folder, so the finished file appears under its final name in one
    // step.
    if (flushed) fs::rename(tmpFile, saveFile, ec);
    if (!flushed || ec) {
      Fail("#OnReadCallback:cannot move " + tmpFile + " into place: " + (ec ? ec.message() : "write failed"));
      return;
    }
    std::erase(events, Event::Progress);  // a begin not yet reported still is, before the finish
    events.push_back(Event::Finish);
  }
};

// Whole seconds, rounded down; the time-out below is counted in these.
int64_t HttpDownloaderMgr::NowSeconds() { return Kivra::Clock::Current().WallNowMs() / 1000; }

bool HttpDownloaderMgr::AddDownloadTask(const std::string& uri, const std::string& localPath,
                                        OnDownloadProgress onProgress, OnDownloadError onError,
                                        OnDownloadFinished onFinished, OnDownloadBegin onBegin) {
  // The first condition that holds gives the message, and nullptr means accepted. The progress and
  // begin callbacks may be empty.
  const char* refusal = m_IsDownloading || m_TaskCount > 0 ? "HttpDownloaderMgr is busy!"
                        : uri.empty()                      ? "uri is empty"
                        : localPath.empty()                ? "LocalPath is empty"
                        : !onError || !onFinished          ? "onError & onFinshed should not be null!"
                                                           : nullptr;
  if (refusal) {
    Kivra::Log::Error(refusal);
    return false;
  }
  m_Uri = uri;
  m_SaveFile = localPath;
  m_OnProgress = std::move(onProgress);
  m_OnError = std::move(onError);
  m_OnFinished = std::move(onFinished);
  m_OnDownloadBegin = std::move(onBegin);
  ++m_TaskCount;
  return true;
}

// Only queues the error; the callback runs when an Update takes the event. A Transfer is created
// if there is none, so that the event has somewhere to wait.
void HttpDownloaderMgr::HandleError(const std::string& errorMsg) {
  if (!m_Transfer) m_Transfer = std::make_shared<Transfer>();
  std::lock_guard g(m_Transfer->lock);
  m_Transfer->Fail(errorMsg);
}

// Marks the transfer as stopped before aborting, so that a sink call arriving meanwhile returns
// early. The lock is released before Abort, so such a call can get it and finish. m_Transfer
// itself is kept, and Update can still read its last state.
void HttpDownloaderMgr::StopTransfer() {
  if (m_Transfer) {
    std::lock_guard g(m_Transfer->lock);
    m_Transfer->stopped = true;
    m_Transfer->CloseFile();
  }
  if (m_Request) m_Request->Abort();
  m_Request.reset();
}

void HttpDownloaderMgr::Update() {
  if (m_Transfer) {
    const Transfer::Snapshot s = m_Transfer->Take();
    // The client's thread bumps a counter and the clock is read here, so the time of the last
    // response belongs to the main thread alone.
    if (s.activity != m_SeenActivity) {
      m_SeenActivity = s.activity;
      m_LastResponseTime = NowSeconds();
    }
    m_ErrorMsg = s.errorMsg;
    m_FileLength = s.fileLength;
    m_CurrentDownloadByte = s.current;
    // The transfer's own start is still 0 when preparing the file failed; without this test the -1
    // that marks the failure would be overwritten.
    m_StartPosition = m_StartPosition < 0 ? m_StartPosition : s.startPosition;
    if (s.hasEvent) {
      switch (s.event) {
        case Event::Begin:
          // Emptied before the call, so the begin callback runs at most once for a task.
          if (auto begin = std::exchange(m_OnDownloadBegin, nullptr)) begin(m_FileLength);
          break;
        case Event::Error: {
          const std::string message = Kivra::Format("{0},{1}", m_ErrorMsg, m_Uri);
          Kivra::Log::Error(message);
          // The busy state ends and the request is stopped before the callback, so isDownloading()
          // already reads false inside it.
          m_IsDownloading = false;
          StopTransfer();
          if (m_OnError) m_OnError(message);
          break;
        }
        case Event::Progress:
          if (m_OnProgress) m_OnProgress(m_CurrentDownloadByte, m_FileLength);
          break;
        case Event::Finish:
          if (m_OnFinished) {
            m_IsDownloading = false;
            m_OnFinished(m_SaveFile, m_CurrentDownloadByte, m_FileLength);
          }
          break;
        case Event::DownloadOrExit:
          m_IsDownloading = false;
          // The task is used up here; going on takes a new AddDownloadTask, which resumes from the
          // temporary file.
          m_IsWaitDownloadOrExit = true;
          StopTransfer();
          break;
      }
    }
  }
  if (m_IsDownloading) {
    // With a last response at second 100, the error is queued from second 111 on and delivered by
    // the next Update.
    if (NowSeconds() > m_LastResponseTime + TIME_OUT) HandleError(TimeOutError);
    return;
  }
  if (m_TaskCount > 0) {
    --m_TaskCount;
    StartTransfer();
  }
}

// Retires the old transfer, resets the counters, prepares the temporary file and then sends the
// request. A failure on the way is queued as an error, with m_IsDownloading still true until
// Update delivers it.
void HttpDownloaderMgr::StartTransfer() {
  m_IsDownloading = true;
  StopTransfer();
  // A new object for each download: a late call from the old request reaches the old one, which is
  // already marked as stopped.
  m_Transfer = std::make_shared<Transfer>();
  m_FileLength = m_CurrentDownloadByte = m_StartPosition = 0;
  m_LastResponseTime = 0;
  m_SeenActivity = 0;
  m_ErrorMsg.clear();
  m_IsWaitDownloadOrExit = false;

  m_UseWifi = !Host::Http().IsOnMobileData();
  m_TmpFile = m_SaveFile + ".temp";
  Transfer& t = *m_Transfer;
  t.saveFile = m_SaveFile;
  t.tmpFile = m_TmpFile;
  t.useWifi = m_UseWifi;
  // The kept part of an earlier try, less its last byte, which comes again.
  try {
    std::error_code ec;
    if (fs::exists(m_TmpFile, ec)) {
      const auto length = int64_t(fs::file_size(m_TmpFile));
      // With 1000 bytes kept, the file is cut to 999 and the request asks for "bytes=999-". Asking
      // for a byte already held keeps the range valid even when the temporary file was complete;
      // starting past its end would be answered with 416. A kept length of 0 or 1 starts from 0,
      // without a Range header.
      m_StartPosition = length > 0 ? length - 1 : 0;
      fs::resize_file(m_TmpFile, uintmax_t(m_StartPosition));
    } else {
      if (const fs::path folder = fs::path(m_TmpFile).parent_path(); !folder.empty()) fs::create_directories(folder);
      m_StartPosition = 0;
    }
    t.file = std::fopen(m_TmpFile.c_str(), "ab");
    if (!t.file) throw std::runtime_error(std::strerror(errno));
    // setvbuf has to come before any other operation on the stream.
    std::setvbuf(t.file, nullptr, _IOFBF, BUFFER_SIZE);
  } catch (const std::exception& e) {
    t.CloseFile();
    Kivra::Log::Error(std::string("CheckLocalFile error:") + e.what());
    m_StartPosition = -1;
    HandleError("CheckLocalFile fail");
    return;
  }
  // The transfer's fields are filled in before Stream is called, since from then on the client's
  // thread may use them; that is why they are set here without the lock.
  t.startPosition = m_StartPosition;
  m_LastResponseTime = NowSeconds();

  Host::HttpRequest r;
  r.url = m_Uri;
  r.timeoutSeconds = float(TIME_OUT);
  if (m_StartPosition > 0) r.headers.set("Range", "bytes=" + std::to_string(m_StartPosition) + "-");
  r.headers.set("Connection", "close");
  m_Request = Host::Http().Stream(std::move(r), m_Transfer);
}

void HttpDownloaderMgr::OnDestroy() {
  m_IsDownloading = false;
  // After this the sink's calls return early, so the error queued next stays the transfer's last
  // event.
  StopTransfer();
  HandleError("App Quit");
}

}  // namespace ZorvFramework
