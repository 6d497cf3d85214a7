#pragma once
// Requests with the framework's fixed header and time-out, and two wrappers
// that send one request as a routine of a component and turn its outcome
// into one success or one failure call. Time-outs, network errors and HTTP
// error statuses all fail; the failure call gets no detail (it is logged).
//
//   auto req = NetHelper::GetWebRequestStr(url, 10, [this](const std::string& body) { ... }, nullptr);
//   req->SendWebRequest(this);
#include <functional>
#include <string>

#include "Engine/Async/Task.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Component.h"
#include "Host/Http.h"

namespace ZorvFramework {

class CustomWebRequest : public Kivra::Object {
 public:
  using FinishAction = std::function<void(const std::string& text)>;
  using FailedAction = std::function<void()>;

  CustomWebRequest(Host::HttpRequest request, FinishAction success, FailedAction failed)
      : m_Request(std::move(request)), m_FinishAction(std::move(success)), m_FailedAction(std::move(failed)) {}

  const Host::HttpRequest& web() const { return m_Request; }
  // Runs on `owner` and stops with it; each callback fires at most once.
  Kivra::Routine SendWebRequest(Kivra::Component* owner);

  bool isSuccess = false;

 private:
  static Kivra::Routine Send(Kivra::Component* owner, Kivra::Own<CustomWebRequest> self);
  Host::HttpRequest m_Request;
  FinishAction m_FinishAction;
  FailedAction m_FailedAction;
};

class CustomWebRequestTexture : public Kivra::Object {
 public:
  using FinishAction = std::function<void(Kivra::Own<Kivra::Texture> texture)>;
  using FailedAction = std::function<void()>;

  CustomWebRequestTexture(Host::HttpRequest request, FinishAction success, FailedAction failed)
      : m_Request(std::move(request)), m_FinishAction(std::move(success)), m_FailedAction(std::move(failed)) {}

  const Host::HttpRequest& web() const { return m_Request; }
  // A body that is no image counts as a failure.
  Kivra::Routine SendWebRequest(Kivra::Component* owner);

  bool isSuccess = false;

 private:
  static Kivra::Routine Send(Kivra::Component* owner, Kivra::Own<CustomWebRequestTexture> self);
  Host::HttpRequest m_Request;
  FinishAction m_FinishAction;
  FailedAction m_FailedAction;
};

class NetHelper {
 public:
  // GET with "Accept-Encoding: gzip,deflate" and a time-out in whole seconds.
  static Host::HttpRequest GetKivraWebRequest(const std::string& url, int timeOut);
  static Kivra::Own<CustomWebRequest> GetWebRequestStr(const std::string& url, int timeOut,
                                                       CustomWebRequest::FinishAction success,
                                                       CustomWebRequest::FailedAction failed);
  // The body's UTF-8 bytes as "application/json;charset=utf-8".
  static Kivra::Own<CustomWebRequest> GetWebPost(const std::string& url, const std::string& body, int timeOut,
                                                 CustomWebRequest::FinishAction success,
                                                 CustomWebRequest::FailedAction failed);
  static Host::HttpRequest GetWebRequestTexture(const std::string& url, int timeOut);
};

// The answer of a remote key-value configuration service.
struct RemoteConfData {
  std::string app, ns, k, v;
  KIVRA_FIELDS(RemoteConfData, app, ns, k, v)
};
struct RemoteConfResponse {
  bool success = false;
  std::string msg;
  RemoteConfData data;
  KIVRA_FIELDS(RemoteConfResponse, success, msg, data)
};

}  // namespace ZorvFramework
