#pragma once
// The desktop HTTP client: libcurl on one worker thread; answers are handed to
// the main thread in the routines phase of a frame after the request's.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Host/Http.h"

namespace Host {

class CurlHttpClient final : public IHttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;

  void Send(HttpRequest request, Kivra::Callback<HttpResponse> done) override;
  std::shared_ptr<HttpStreamHandle> Stream(HttpRequest request, std::shared_ptr<HttpStreamSink> sink) override;
  size_t pendingCount() const override;
  bool IsReachable() const override;

  // Hands finished answers to their callbacks; the engine calls it each frame.
  void Deliver();

  // One request in flight; public only for libcurl's callbacks in the .cpp.
  struct Job;
  struct StreamHandle;

 private:
  void Worker();
  void Queue(std::unique_ptr<Job> job);

  mutable std::mutex lock_;
  std::vector<std::unique_ptr<Job>> incoming_;
  std::vector<std::unique_ptr<Job>> finished_;
  size_t pending_ = 0;
  bool stop_ = false;
  void* multi_ = nullptr;  // CURLM, kept out of this header
  std::thread worker_;
  int hook_ = 0;
  Kivra::Engine* engine_ = nullptr;
};

}  // namespace Host
