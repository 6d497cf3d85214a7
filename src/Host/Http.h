#pragma once
// The HTTP client: GET and POST with headers, a timeout, a raw body and its
// content type. Certificates are always checked. The answer always comes on a
// later frame than the request, on the main thread, exactly once (unless the
// engine stops first). As shipped the game's hosts are empty, so it opens no
// connection.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/OrderedMap.h"
#include "Host/Service.h"

namespace Host {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST" (others are sent as given)
  std::string url;
  Kivra::OrderedMap<std::string, std::string> headers;
  std::string body;         // raw bytes, POST only
  std::string contentType;  // the Content-Type header when not empty
  float timeoutSeconds = 30;
};

struct HttpResponse {
  // The status code, or 0 when no answer came (see error).
  int code = 0;
  // Empty when an answer came; otherwise why not ("timeout", a TLS failure...).
  std::string error;
  std::string body;
  Kivra::OrderedMap<std::string, std::string> headers;  // names lower-cased
  bool ok() const { return error.empty() && code >= 200 && code < 300; }
};

// A body handed over as it arrives, for files too large to hold or that
// must resume where they stopped. The calls come on the client's own thread,
// in order: OnHead once the answer's headers are in, OnData per chunk, OnEnd
// once. Answering false stops the transfer.
class HttpStreamSink {
 public:
  virtual ~HttpStreamSink() = default;
  // Names lower-cased, as in HttpResponse.
  virtual bool OnHead(int code, const Kivra::OrderedMap<std::string, std::string>& headers) = 0;
  virtual bool OnData(std::string_view chunk) = 0;
  // "" when the whole body arrived; else why not (a short body is an error).
  virtual void OnEnd(const std::string& error) = 0;
};

// Stops a stream from any thread; its OnEnd still follows, on the client's thread.
class HttpStreamHandle {
 public:
  virtual ~HttpStreamHandle() = default;
  virtual void Abort() = 0;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  virtual void Send(HttpRequest request, Kivra::Callback<HttpResponse> done) = 0;
  // Streams the answer into `sink`. `timeoutSeconds` bounds the connection
  // only, not the transfer. A client that cannot stream ends it at once.
  virtual std::shared_ptr<HttpStreamHandle> Stream(HttpRequest request, std::shared_ptr<HttpStreamSink> sink) {
    sink->OnEnd("this client cannot stream");
    return nullptr;
  }
  // True on a metered mobile network, where large downloads should ask first.
  virtual bool IsOnMobileData() const { return false; }
  // Requests sent and not yet answered.
  virtual size_t pendingCount() const = 0;
  // False when the device knows it has no network at all.
  virtual bool IsReachable() const = 0;

  static std::shared_ptr<IHttpClient> MakePlatform();
};

inline IHttpClient& Http() { return Service<IHttpClient>::Get(); }

}  // namespace Host
