#include "ZorvFramework/Scripts/Tools/Net/WebDownload.h"

#include <charconv>
#include <mutex>

#include "Host/Http.h"

namespace ZorvFramework {

struct WebDownload::Sink final : Host::HttpStreamSink {
  mutable std::mutex lock;
  std::string body, error;
  int64_t length = -1;
  bool done = false, disposed = false;

  bool OnHead(int code, const Kivra::OrderedMap<std::string, std::string>& headers) override {
    std::lock_guard g(lock);
    if (disposed) return false;
    if (code >= 400 || code < 200) {
      error = "HTTP/1.1 " + std::to_string(code);
      return false;
    }
    const std::string& cl = headers.get("content-length");
    int64_t n = -1;
    if (std::from_chars(cl.data(), cl.data() + cl.size(), n).ec == std::errc()) length = n;
    return true;
  }
  bool OnData(std::string_view chunk) override {
    std::lock_guard g(lock);
    if (disposed) return false;
    body.append(chunk);
    return true;
  }
  void OnEnd(const std::string& e) override {
    std::lock_guard g(lock);
    if (disposed) return;
    if (error.empty()) error = e;
    done = true;
  }
};

WebDownload::WebDownload(const std::string& url, float connectTimeoutSeconds)
    : m_Url(url), m_Sink(std::make_shared<Sink>()) {
  Host::HttpRequest r;
  r.url = url;
  r.timeoutSeconds = connectTimeoutSeconds;
  m_Handle = Host::Http().Stream(std::move(r), m_Sink);
}

WebDownload::~WebDownload() { Dispose(); }

bool WebDownload::isDone() const {
  std::lock_guard g(m_Sink->lock);
  return m_Sink->done;
}

float WebDownload::progress() const {
  std::lock_guard g(m_Sink->lock);
  if (m_Sink->done) return 1;
  if (m_Sink->length <= 0) return 0;
  return float(double(m_Sink->body.size()) / double(m_Sink->length));
}

std::string WebDownload::error() const {
  std::lock_guard g(m_Sink->lock);
  return m_Sink->error;
}

std::string WebDownload::bytes() const {
  std::lock_guard g(m_Sink->lock);
  return m_Sink->body;
}

void WebDownload::Dispose() {
  {
    std::lock_guard g(m_Sink->lock);
    if (m_Sink->disposed) return;
    m_Sink->disposed = true;
    m_Sink->body.clear();
  }
  if (m_Handle) m_Handle->Abort();
}

}  // namespace ZorvFramework
