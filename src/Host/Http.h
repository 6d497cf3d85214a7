#pragma once
// The HTTP client: GET and POST with headers, a timeout, a raw body and its
// content type. Certificates are always checked. The answer always comes on a
// later frame than the request, on the main thread, exactly once (unless the
// engine stops first). As shipped the game's hosts are empty, so it opens no
// connection.
#include <cstdint>
#include <memory>
#include <string>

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

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  virtual void Send(HttpRequest request, Kivra::Callback<HttpResponse> done) = 0;
  // Requests sent and not yet answered.
  virtual size_t pendingCount() const = 0;
  // False when the device knows it has no network at all.
  virtual bool IsReachable() const = 0;

  static std::shared_ptr<IHttpClient> MakePlatform();
};

inline IHttpClient& Http() { return Service<IHttpClient>::Get(); }

}  // namespace Host
