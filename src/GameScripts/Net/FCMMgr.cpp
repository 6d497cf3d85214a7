/*
 * Obtains the push token, stores it in SaveData and posts it as signed JSON. A token comes from
 * storage, from the native call or from a callback, and all these ways meet in UpdateUserToken,
 * which first sees that an IP answer is stored. PostFcmToken then reads both values back from
 * SaveData, so they must be saved before it runs. Each post is a PostFCMToken object that holds
 * itself alive until its coroutine ends, and its result is only logged.
 */
#include "GameScripts/Net/FCMMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Value.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Net/LoadIp.h"
#include "GameScripts/Net/RemoteConfigMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "Host/Http.h"
#include "Host/Notifications.h"
#include "Host/Secrets.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "device/NativePlugin/DeviceUtilities.h"
#include "device/Notification/KivraNotification.h"

namespace MainGame {

using ZorvFramework::Log;

void FCMMgr::Init() {
  // The exchange sets the flag and tests its old value at once, so a second Init adds no second
  // pair of handlers but still posts the token again.
  if (!std::exchange(_listening, true)) {
    Host::Notifications().pushTokenReceived.Add(this, &FCMMgr::OnTokenReceived);
    Host::Notifications().pushMessageReceived.Add(this, &FCMMgr::OnMessageReceived);
  }
  PostToken();
}

void FCMMgr::PostToken() {
  std::string token = SaveData::FCMToken();
  Log::i("[FirebaseMessageMgr] PostToken: token = " + Host::MaskSecret(token));
  // The native call is made only when nothing is stored. If it throws or gives an empty text,
  // nothing is posted here, and a later token callback can still start the update.
  if (token.empty()) {
    try {
      token = Tarvo::Notification::NotificationUtilities::GetFirebaseMessageToken();
    } catch (const std::exception& e) {
      Log::e(e);
    }
    Log::i("[FirebaseMessageMgr] PostToken: use native token = " + Host::MaskSecret(token));
    if (!token.empty()) SaveData::SetFCMToken(token);
  }
  if (!token.empty()) UpdateUserToken();
}

void FCMMgr::OnTokenReceived(std::string token) {
  Log::i("[FirebaseMessageMgr] OnTokenReceived: " + Host::MaskSecret(token));
  // Stored before the update, because PostFcmToken takes the token from SaveData and not from an
  // argument.
  SaveData::SetFCMToken(token);
  UpdateUserToken();
}

void FCMMgr::OnMessageReceived(std::string sender) { Log::i("[FirebaseMessageMgr] OnMessageReceived:" + sender); }

void FCMMgr::OnKivraNotificationTokenReceived(const std::string& token) {
  Log::i("[FirebaseMessageMgr] OnKivraNotificationTokenReceived: " + Host::MaskSecret(token));
  SaveData::SetFCMToken(token);
  UpdateUserToken();
}

Kivra::Task<> FCMMgr::UpdateUserToken() {
  if (!SaveData::IpInfo().empty()) {
    PostFcmToken();
    co_return;
  }
  // The post needs a stored IP answer for its location_info. When the lookup fails or its answer
  // is rejected, this call posts nothing; the token stays saved and the next update asks again.
  if (RemoteConfigMgr::StoreIpAnswer(co_await LoadIp::LoadIPAsync())) PostFcmToken();
}

void FCMMgr::PostFcmToken() {
  const std::string token = SaveData::FCMToken();
  Log::i("[PostFCMToken] " + Host::MaskSecret(token));
  if (token.empty()) return;
  Kivra::Own<PostFCMToken> post(new PostFCMToken());
  post->PostToken(token, SaveData::IpInfo());
  EventHelper::LogEvent("User_FCM_Token", "token", Kivra::Value(token));
}

std::string PostFCMToken::CollectUrl() {
  const std::string& host = GameSettings::Get("pushCollectHost");
  return host.empty() ? std::string() : host + "/fcm/collect/";
}

int32_t PostFCMToken::BaseUtcOffsetMinutes() {
  // Daylight saving only ever adds: the smaller of midwinter's and midsummer's
  // offsets is the zone's own, in either hemisphere.
  const int year = Kivra::DateTime::Now().Year();
  // Noon UTC on the first of the month, as Unix milliseconds, which is the form LocalOffsetMinutes
  // is given.
  const auto at = [year](int month) {
    return Kivra::DateTime(year, month, 1, 12, 0, 0, 0, Kivra::DateTimeKind::Utc).ToUnixMilliseconds();
  };
  const Kivra::Clock& clock = Kivra::Clock::Current();
  // Sydney reads 660 in January and 600 in July, which gives 600; New York reads -300 and -240,
  // which gives -300.
  return std::min(clock.LocalOffsetMinutes(at(1)), clock.LocalOffsetMinutes(at(7)));
}

std::string PostFCMToken::UtcOffsetText(int32_t minutes) {
  // The sign is written apart, since dividing a negative number would put a minus in both parts.
  // For -570, m is 570 and the text is "-09:30:00".
  const int32_t m = std::abs(minutes);
  return fmt::format("{}{:02}:{:02}:00", minutes < 0 ? "-" : "", m / 60, m % 60);
}

std::string PostFCMToken::GetPostBody(const std::string& token, const std::string& location_info) {
  Kivra::Value body = Kivra::Value::Object();
  body["uuid"] = Tarvo::Tools::DeviceTools::GetDevice();
  body["fcm_token"] = token;
  body["utc_offset"] = UtcOffsetText(BaseUtcOffsetMinutes());
  body["location_info"] = location_info;
  body["platform"] = "android";
  body["push_flag"] = SaveData::UserNotificationOpened() ? "1" : "0";
  return Kivra::Json::Write(body);
}

void PostFCMToken::PostToken(std::string token, std::string location_info) {
  Send(Kivra::Own<PostFCMToken>(this), std::move(token), std::move(location_info));
}

// The coroutine's frame holds self and both strings, so the object and the texts outlive the
// caller's own handle and arguments.
Kivra::Task<> PostFCMToken::Send(Kivra::Own<PostFCMToken> self, std::string token, std::string location_info) {
  (void)self;
  co_await Kivra::NextFrame();
  std::shared_ptr<std::optional<Host::HttpResponse>> answer;
  try {
    const std::string endpoint = CollectUrl();
    // An empty endpoint ends the task before anything is signed or sent.
    if (endpoint.empty()) co_return;
    Host::HttpRequest request;
    request.method = "POST";
    request.url = GameUtilities::GetSignWebRequestUrl(endpoint, GameSettings::Get("pushSignKey"));
    request.body = GetPostBody(token, location_info);
    request.contentType = "application/json;charset=utf-8";
    // The request stays as it is; its log lines show the token masked.
    Log::i("[PostFCMToken] " + endpoint + "?" + Host::MaskSecret(request.url.substr(endpoint.size() + 1)));
    Log::i("[PostFCMToken] " + Host::MaskSecret(request.body));
    // Shared with the callback, which holds its own reference and so can write the answer whenever
    // it comes.
    answer = std::make_shared<std::optional<Host::HttpResponse>>();
    Host::Http().Send(std::move(request),
                      Kivra::Callback<Host::HttpResponse>([answer](Host::HttpResponse r) { *answer = std::move(r); }));
  } catch (const std::exception&) {
    co_return;
  }
  co_await Kivra::Until([answer] { return answer->has_value(); });
  // Guards value() below in case the wait ends without an answer.
  if (!answer->has_value()) co_return;
  const Host::HttpResponse& r = answer->value();
  Log::i(Kivra::Format("[PostFCMToken] {0}", r.code));
  Log::i("[PostFCMToken] " + r.body);
  Log::i(r.ok() ? "[PostFCMToken] succeed" : "[PostFCMToken] error");
}

}  // namespace MainGame
