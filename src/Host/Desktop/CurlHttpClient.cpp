/*
 * Runs HTTP requests through one libcurl multi handle on a worker thread. Send and Stream each
 * build a Job and queue it under lock_; the worker moves it into its own map, sets up an easy
 * handle and drives the transfer. A finished plain answer goes to finished_, from which Deliver
 * calls its callback, while a stream's sink is called straight from the worker thread. Between
 * construction and destruction, other threads touch the multi handle only to wake the worker.
 */
#include "Host/Desktop/CurlHttpClient.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"

namespace Host {

std::shared_ptr<IHttpClient> IHttpClient::MakePlatform() { return std::make_shared<CurlHttpClient>(); }

struct CurlHttpClient::StreamHandle final : HttpStreamHandle {
  // Written by the caller's thread and read by the worker's, hence atomic.
  std::atomic<bool> aborted{false};
  void* multi = nullptr;
  void Abort() override {
    // The flag is set before the wakeup, so the worker finds it when it leaves its poll.
    aborted = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi));
  }
};

// Owns all that libcurl points into during a transfer: the request body, the header list, the
// error buffer and the response. It must stay at one address until its easy handle is out of the
// multi handle, which is why it is passed around by unique_ptr.
struct CurlHttpClient::Job {
  HttpRequest request;
  Kivra::Callback<HttpResponse> done;
  HttpResponse response;
  // Streams only: the sink, and whether its head has been handed over.
  std::shared_ptr<HttpStreamSink> sink;
  // Shared with the caller, who may keep it after the job is gone.
  std::shared_ptr<StreamHandle> handle;
  bool headSent = false;
  // The frame in which Send was called; Deliver compares it with the current one. Streams leave it
  // at 0, as they never reach Deliver.
  int64_t sentFrame = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  ~Job() {
    // curl does not take over the header list, so it is freed here along with the handle.
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
};

namespace {
// curl may deliver a body in many pieces, so each is appended. Returning any other count than the
// one received would fail the transfer.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
  static_cast<HttpResponse*>(user)->body.append(data, size * n);
  return size * n;
}

// curl calls this once per header line, status lines included. Names are stored in lower case, so
// "Content-Type: text/html" becomes "content-type" with the value "text/html", and lookups must
// use lower case.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* r = static_cast<HttpResponse*>(user);
  std::string_view line(data, size * n);
  if (line.starts_with("HTTP/")) {
    r->headers.clear();  // a redirect's own headers are not the answer's
    return size * n;
  }
  auto colon = line.find(':');
  // The blank line that ends the headers has no colon and lands here.
  if (colon == std::string_view::npos) return size * n;
  std::string name(line.substr(0, colon));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
    value.remove_suffix(1);
  r->headers.set(name, std::string(value));
  return size * n;
}

// Streams: the head goes to the sink at the blank line that ends the final
// answer's headers (not an interim or redirecting one).
size_t OnStreamHeader(char* data, size_t size, size_t n, void* user) {
  auto* job = static_cast<CurlHttpClient::Job*>(user);
  const size_t all = size * n;
  if (job->handle->aborted) return 0;
  std::string_view line(data, all);
  if (line != "\r\n" && line != "\n") return OnHeader(data, size, n, &job->response);
  // A 302 with a Location will be followed, so its head is held back; a 304 without one is a final
  // answer and goes to the sink.
  long code = 0;
  curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &code);
  const bool interim = code / 100 == 1 || (code / 100 == 3 && job->response.headers.contains("location"));
  if (interim || job->headSent) return all;
  job->headSent = true;
  job->response.code = int(code);
  // A sink that returns false ends the transfer: 0 differs from the line's length, and curl takes
  // that as an error.
  return job->sink->OnHead(int(code), job->response.headers) ? all : 0;
}

size_t OnStreamBody(char* data, size_t size, size_t n, void* user) {
  auto* job = static_cast<CurlHttpClient::Job*>(user);
  if (job->handle->aborted) return 0;
  if (!job->headSent) {  // a head without its blank line
    long code = 0;
    curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &code);
    job->headSent = true;
    if (!job->sink->OnHead(int(code), job->response.headers)) return 0;
  }
  return job->sink->OnData(std::string_view(data, size * n)) ? size * n : 0;
}

// Lets an abort end a transfer that is waiting for the server.
int OnStreamProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<CurlHttpClient::Job*>(user)->handle->aborted ? 1 : 0;
}

void GlobalInit() {
  // A function's static is initialised once even when several threads arrive together, so further
  // clients skip the global setup.
  static const bool once = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)once;
}
}  // namespace

CurlHttpClient::CurlHttpClient() {
  // The order matters: curl's global setup comes before any handle, and the multi handle must
  // exist before the worker starts using it.
  GlobalInit();
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { Worker(); });
  engine_ = Kivra::Engine::TryGet();
  // Without an engine no hook is added, and finished answers wait until someone calls Deliver.
  if (engine_) hook_ = engine_->AddPhaseHook(Kivra::FramePhase::Routines, [this] { Deliver(); });
}

CurlHttpClient::~CurlHttpClient() {
  // The hook belongs to the engine that was running at construction; if that one is gone or
  // replaced, the number means nothing to the current one.
  if (hook_ && Kivra::Engine::TryGet() == engine_) engine_->RemovePhaseHook(hook_);
  {
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  // Cuts short a poll that could last 200 ms. The join must come before the cleanup, because the
  // worker uses the multi handle until it returns.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::Send(HttpRequest request, Kivra::Callback<HttpResponse> done) {
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  job->done = std::move(done);
  job->sentFrame = Kivra::Clock::Current().frameCount();
  Queue(std::move(job));
}

std::shared_ptr<HttpStreamHandle> CurlHttpClient::Stream(HttpRequest request, std::shared_ptr<HttpStreamSink> sink) {
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  job->sink = std::move(sink);
  job->handle = std::make_shared<StreamHandle>();
  job->handle->multi = multi_;
  // Copied first, since the job is moved away by Queue and may be finished before this returns.
  auto handle = job->handle;
  Queue(std::move(job));
  return handle;
}

void CurlHttpClient::Queue(std::unique_ptr<Job> job) {
  {
    std::lock_guard guard(lock_);
    // Only plain requests are counted, because only Deliver lowers the count. It therefore covers
    // those queued, running, and finished but not yet handed over.
    if (!job->sink) ++pending_;
    incoming_.push_back(std::move(job));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

size_t CurlHttpClient::pendingCount() const {
  std::lock_guard guard(lock_);
  return pending_;
}

// Tells whether some interface other than loopback is up and running. It sends nothing, so true
// does not promise that a server can be reached.
bool CurlHttpClient::IsReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: let the request find out
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next)
    if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
  freeifaddrs(list);
  return up;
}

void CurlHttpClient::Deliver() {
  const int64_t frame = Kivra::Clock::Current().frameCount();
  std::vector<std::unique_ptr<Job>> due;
  {
    std::lock_guard guard(lock_);
    // Never in the frame that asked: callers may rely on finishing their setup first.
    auto split = std::stable_partition(finished_.begin(), finished_.end(),
                                       [frame](const std::unique_ptr<Job>& j) { return j->sentFrame >= frame; });
    // Answers to keep are in front of split and due ones behind it. A request sent in frame 10
    // stays during frame 10 and is handed over in frame 11 at the earliest.
    for (auto it = split; it != finished_.end(); ++it) due.push_back(std::move(*it));
    finished_.erase(split, finished_.end());
    pending_ -= due.size();
  }
  // The lock is released by now, so a callback may call Send or pendingCount without deadlock. One
  // that throws is logged and the rest still run.
  for (auto& job : due) {
    try {
      job->done(std::move(job->response));
    } catch (...) {
      Kivra::Log::CurrentException("http answer:");
    }
  }
}

// Each round takes in new jobs, lets curl work, hands out what has ended, drops aborted streams
// and then waits. The running map belongs to this thread alone and needs no lock.
void CurlHttpClient::Worker() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Job>> running;
  for (;;) {
    std::vector<std::unique_ptr<Job>> fresh;
    {
      std::lock_guard guard(lock_);
      if (stop_) break;
      // Swapping keeps the lock short; the setup below runs without it.
      fresh.swap(incoming_);
    }
    for (auto& job : fresh) {
      CURL* e = curl_easy_init();
      job->easy = e;
      const HttpRequest& r = job->request;
      curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
      // Keeps curl from using signals, which do not suit a process with several threads.
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorText);
      // For a plain request the limit covers the whole transfer, for a stream only the connection,
      // since a stream may stay open long after. 2.5 seconds become 2500 ms; zero or less leaves
      // curl's defaults.
      if (r.timeoutSeconds > 0)
        curl_easy_setopt(e, job->sink ? CURLOPT_CONNECTTIMEOUT_MS : CURLOPT_TIMEOUT_MS, long(r.timeoutSeconds * 1000));
      for (auto& [name, value] : r.headers) {
        if (strcasecmp(name.c_str(), "Accept-Encoding") == 0) {
          // Asked for by name, so that curl also undoes the encoding.
          curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, value.c_str());
          continue;
        }
        job->headers = curl_slist_append(job->headers, (name + ": " + value).c_str());
      }
      if (!r.contentType.empty())
        job->headers = curl_slist_append(job->headers, ("Content-Type: " + r.contentType).c_str());
      if (r.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        // curl keeps this pointer without copying the body, so the request must live in the job
        // until the transfer ends. The size is given because the body may contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        // No "Expect: 100-continue" pause on larger bodies.
        job->headers = curl_slist_append(job->headers, "Expect:");
      } else if (r.method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
      }
      if (job->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
      if (job->sink) {
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnStreamBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnStreamHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, job.get());
        // curl calls the progress function only when this is switched off.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnStreamProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, job.get());
      } else {
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &job->response);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &job->response);
      }
      curl_multi_add_handle(multi, e);
      // Moving the unique_ptr leaves the Job where it is, so the pointers given to curl above stay
      // valid.
      running[e] = std::move(job);
    }
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = running.find(msg->easy_handle);
      if (it == running.end()) continue;
      std::unique_ptr<Job> job = std::move(it->second);
      running.erase(it);
      long code = 0;
      curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &code);
      if (msg->data.result != CURLE_OK) {
        // Code 0 marks a request that failed in transport, and a partly received body is dropped
        // so it can't pass for an answer. An HTTP error such as 404 is not a failure here and
        // keeps its code and body.
        job->response.code = 0;
        job->response.error = job->errorText[0] ? job->errorText : curl_easy_strerror(msg->data.result);
        job->response.body.clear();
      } else {
        job->response.code = int(code);
      }
      // This call invalidates msg, so its result had to be read before.
      curl_multi_remove_handle(multi, job->easy);
      if (job->sink) {
        // An abort shows up in curl as a callback error, so the flag is checked first to give a
        // plain reason. An empty text means the stream ended well.
        job->sink->OnEnd(job->handle->aborted ? std::string("aborted") : job->response.error);
        continue;
      }
      std::lock_guard guard(lock_);
      finished_.push_back(std::move(job));
    }
    // An aborted stream that curl has not noticed yet (it is between reads).
    for (auto it = running.begin(); it != running.end();) {
      if (it->second->sink && it->second->handle->aborted) {
        curl_multi_remove_handle(multi, it->first);
        it->second->sink->OnEnd("aborted");
        it = running.erase(it);
      } else {
        ++it;
      }
    }
    // Sleeps until a socket is ready, a wakeup arrives or 200 ms pass.
    curl_multi_poll(multi, nullptr, 0, 200, nullptr);
  }
  // Stopping: handles leave the multi handle before their jobs clean them up, and open streams are
  // told of the end.
  for (auto& [easy, job] : running) {
    curl_multi_remove_handle(multi, easy);
    if (job->sink) job->sink->OnEnd("the client has stopped");
  }
  std::lock_guard guard(lock_);
  // Streams queued but never started hear of the end as well.
  for (auto& job : incoming_)
    if (job->sink) job->sink->OnEnd("the client has stopped");
}

}  // namespace Host
