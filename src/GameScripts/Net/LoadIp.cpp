/*
 * Builds the lookup address from the settings and turns a callback-style GET into an awaitable
 * result. The caller gets the body as received; checking that it is usable JSON is left to
 * RemoteConfigMgr::StoreIpAnswer.
 */
#include "GameScripts/Net/LoadIp.h"

#include <memory>

#include "GameScripts/Utilities/GameSettings.h"
#include "Host/Http.h"

namespace MainGame {

std::string LoadIp::RequestUrl() {
  const std::string& host = GameSettings::Get("ipLookupHost");
  if (host.empty()) return {};
  return host + "/json/?key=" + GameSettings::Get("ipLookupKey");
}

Kivra::Task<std::optional<std::string>> LoadIp::LoadIPAsync() {
  co_await Kivra::NextFrame();
  Host::HttpRequest request;
  request.url = RequestUrl();
  if (request.url.empty()) co_return std::nullopt;
  request.timeoutSeconds = 5;
  // The answer lands in shared state, so nothing is left to call once it comes.
  auto answer = std::make_shared<std::optional<Host::HttpResponse>>();
  Host::Http().Send(std::move(request),
                    Kivra::Callback<Host::HttpResponse>([answer](Host::HttpResponse r) { *answer = std::move(r); }));
  co_await Kivra::Until([answer] { return answer->has_value(); });
  // The missing answer is tested first, because ok() may only be asked of a response that exists.
  if (!answer->has_value() || !(*answer)->ok()) co_return std::nullopt;
  co_return std::move(answer->value().body);
}

}  // namespace MainGame
