#pragma once
// One file fetched into memory with a progress value, as the downloaders use
// it: started at construction, polled from the main thread, stopped when
// disposed or destroyed. An HTTP error status counts as an error.
#include <memory>
#include <string>

namespace Host {
class HttpStreamHandle;
}

namespace ZorvFramework {

class WebDownload {
 public:
  explicit WebDownload(const std::string& url, float connectTimeoutSeconds = 30);
  ~WebDownload();
  WebDownload(const WebDownload&) = delete;
  WebDownload& operator=(const WebDownload&) = delete;

  const std::string& url() const { return m_Url; }
  bool isDone() const;
  // 0 to 1 by the announced length; 0 while no length is known, 1 once done.
  float progress() const;
  // "" unless it failed.
  std::string error() const;
  // The whole body, once done.
  std::string bytes() const;
  // Stops it; it never becomes done.
  void Dispose();

 private:
  struct Sink;
  std::string m_Url;
  std::shared_ptr<Sink> m_Sink;
  std::shared_ptr<Host::HttpStreamHandle> m_Handle;
};

}  // namespace ZorvFramework
