#include "ZorvFramework/Scripts/Tools/Net/NetHelper.h"

#include <memory>
#include <optional>
#include <span>

#include "Engine/Core/Format.h"
#include "Engine/Render/Image.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

namespace {
using Answer = std::shared_ptr<std::optional<Host::HttpResponse>>;

// The answer lands in shared state, so a routine stopped meanwhile leaves
// nothing behind to call.
Answer Post(const Host::HttpRequest& request) {
  auto answer = std::make_shared<std::optional<Host::HttpResponse>>();
  Host::Http().Send(request,
                    Kivra::Callback<Host::HttpResponse>([answer](Host::HttpResponse r) { *answer = std::move(r); }));
  return answer;
}
}  // namespace

Kivra::Routine CustomWebRequest::SendWebRequest(Kivra::Component* owner) { return Send(owner, Kivra::Own(this)); }

Kivra::Routine CustomWebRequest::Send(Kivra::Component* owner, Kivra::Own<CustomWebRequest> self) {
  Log::Log_Net("send custom web url:" + self->m_Request.url);
  Answer answer = Post(self->m_Request);
  co_await Kivra::Until([answer] { return answer->has_value(); });
  const Host::HttpResponse& r = **answer;
  if (r.ok()) {
    self->isSuccess = true;
    if (auto done = std::exchange(self->m_FinishAction, nullptr)) done(r.body);
  } else {
    Log::ErrorLog_Net(Kivra::Format("custom web error:{0},code={1},url={2}",
                                    r.error.empty() ? "HTTP/1.1 " + std::to_string(r.code) : r.error, r.code,
                                    self->m_Request.url));
    if (auto failed = std::exchange(self->m_FailedAction, nullptr)) failed();
  }
}

Kivra::Routine CustomWebRequestTexture::SendWebRequest(Kivra::Component* owner) {
  return Send(owner, Kivra::Own(this));
}

Kivra::Routine CustomWebRequestTexture::Send(Kivra::Component* owner, Kivra::Own<CustomWebRequestTexture> self) {
  Log::i("send custom web url:" + self->m_Request.url);
  Answer answer = Post(self->m_Request);
  co_await Kivra::Until([answer] { return answer->has_value(); });
  const Host::HttpResponse& r = **answer;
  std::string error = r.error.empty() && !r.ok() ? "HTTP/1.1 " + std::to_string(r.code) : r.error;
  Kivra::Own<Kivra::Texture> texture;
  if (error.empty()) {
    auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size());
    if (auto image = Kivra::Image::Decode(bytes, &error)) texture = Kivra::Texture::Create(std::move(*image));
    if (!texture && error.empty()) error = "not an image";
  }
  if (texture) {
    self->isSuccess = true;
    if (auto done = std::exchange(self->m_FinishAction, nullptr)) done(texture);
  } else {
    Log::e("custom web error:" + error + ",url=" + self->m_Request.url);
    if (auto failed = std::exchange(self->m_FailedAction, nullptr)) failed();
  }
}

Host::HttpRequest NetHelper::GetKivraWebRequest(const std::string& url, int timeOut) {
  Host::HttpRequest r;
  r.method = "GET";
  r.url = url;
  r.timeoutSeconds = float(timeOut);
  r.headers.set("Accept-Encoding", "gzip,deflate");
  return r;
}

Kivra::Own<CustomWebRequest> NetHelper::GetWebRequestStr(const std::string& url, int timeOut,
                                                         CustomWebRequest::FinishAction success,
                                                         CustomWebRequest::FailedAction failed) {
  return Kivra::Make<CustomWebRequest>(GetKivraWebRequest(url, timeOut), std::move(success), std::move(failed));
}

Kivra::Own<CustomWebRequest> NetHelper::GetWebPost(const std::string& url, const std::string& body, int timeOut,
                                                   CustomWebRequest::FinishAction success,
                                                   CustomWebRequest::FailedAction failed) {
  Host::HttpRequest r = GetKivraWebRequest(url, timeOut);
  r.method = "POST";
  r.body = body;
  r.contentType = "application/json;charset=utf-8";
  Log::i("upload body=" + body);
  return Kivra::Make<CustomWebRequest>(std::move(r), std::move(success), std::move(failed));
}

Host::HttpRequest NetHelper::GetWebRequestTexture(const std::string& url, int timeOut) {
  Log::i(url);
  return GetKivraWebRequest(url, timeOut);
}

}  // namespace ZorvFramework
