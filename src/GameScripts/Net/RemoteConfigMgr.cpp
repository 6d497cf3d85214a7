/*
 * Fetches and activates remote values, stores the IP answer once, and reads single settings by
 * key. Init hands over the defaults before it starts a fetch, then looks up the IP if none is
 * stored. The _refreshing flag lets one fetch run at a time: it goes up before the request and
 * comes down in the callback or when the request throws. Readers get an empty text or 0 when a
 * value is missing.
 */
#include "GameScripts/Net/RemoteConfigMgr.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>

#include "Engine/Core/Format.h"
#include "Engine/Core/Value.h"
#include "GameScripts/Net/LoadIp.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/LocationUtilities.h"
#include "Host/RemoteConfig.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/AndroidNativeHelper.h"

namespace MainGame {

using ZorvFramework::Log;

void RemoteConfigMgr::Init() {
  InitDefaultConfig();
  if (!_refreshing) FetchDataAsync();
  InitIP();
}

void RemoteConfigMgr::RefreshRemoteData() {
  if (!_refreshing) FetchDataAsync();
}

void RemoteConfigMgr::InitDefaultConfig() {
  try {
    Host::RemoteConfig().SetDefaults({}, [] {});
  } catch (const std::exception& e) {
    Log::w(std::string("[RemoteConfig] defaults: ") + e.what());  // empty defaults: nothing is lost
  }
}

void RemoteConfigMgr::FetchDataAsync() {
  // Raised before Fetch, so that a callback running at once would still have the last word on the
  // flag.
  _refreshing = true;
  try {
    Host::RemoteConfig().Fetch(std::chrono::minutes(10), Kivra::Callback<bool>(this, &RemoteConfigMgr::FetchComplete));
  } catch (const std::exception&) {
    // After a throw the flag is lowered here, or every later refresh would be skipped.
    _refreshing = false;
  }
}

void RemoteConfigMgr::FetchComplete(bool completed) {
  if (completed) Host::RemoteConfig().Activate([](bool) {});
  // Lowered after a failed fetch too, so that the next refresh can try again.
  _refreshing = false;
}

bool RemoteConfigMgr::StoreIpAnswer(const std::optional<std::string>& answer) {
  if (!answer || answer->empty()) return false;
  // An answer that is not JSON would be kept for good and never asked again.
  auto parsed = Kivra::Json::Parse(*answer);
  if (!parsed || !parsed->IsObject()) return false;
  SaveData::SetIpInfo(*answer);
  return true;
}

Kivra::Task<> RemoteConfigMgr::InitIP() {
  if (!SaveData::IpInfo().empty()) co_return;
  StoreIpAnswer(co_await LoadIp::LoadIPAsync());
}

std::string RemoteConfigMgr::RevenueKey(int percent, std::string country, const std::string& language) {
  // Going through unsigned char matters: toupper is undefined for negative char values.
  std::transform(country.begin(), country.end(), country.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  std::string key = Kivra::Format("NewUserAdLTVTOP{0}_{1}", percent, country);
  // Only US keys carry a language: 50, "us" and "es" give "NewUserAdLTVTOP50_USES", while 50 and
  // "br" give "NewUserAdLTVTOP50_BR" for any language. The comparison is exact, so GetUserRevenue
  // lowers the language first.
  if (country == "US") {
    if (language == "es") key += "ES";
    if (language == "en") key += "EN";
  }
  return key;
}

std::string RemoteConfigMgr::ReadText(const std::string& key) {
  Log::i("[LogUserRevenueEvent] KEK = " + key);
  try {
    return Host::RemoteConfig().GetValue(key).value_or("");
  } catch (const std::exception&) {
    return {};
  }
}

double RemoteConfigMgr::GetUserRevenue(int percent) {
  std::string language = ZorvFramework::AndroidNativeHelper::S().GetLanguageFromResources();
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  const std::string text = ReadText(RevenueKey(percent, LocationUtilities::GetCountyCode(), language));
  if (text.empty()) return 0;
  return CPlayerPrefs::StringToDouble(text);
}

std::string RemoteConfigMgr::GetIntersAdId() { return ReadText("Inters_AdUnit"); }
std::string RemoteConfigMgr::GetRewardAdId() { return ReadText("Reward_AdUnit"); }

}  // namespace MainGame
