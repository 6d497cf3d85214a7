/*
 * Finds a country code by asking sources in turn until one gives a non-empty text. The saved IP
 * answer is parsed as JSON, while the network and locale are read from Android through the Java
 * bridge. A source that fails returns empty, which is what lets GetCountyCode move on to the next.
 */
#include "GameScripts/Utilities/LocationUtilities.h"

#include <algorithm>
#include <cctype>

#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"
#include "GameScripts/SaveData.h"
#include "Host/Java/JavaBridge.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace MainGame {

namespace {
std::string Upper(std::string s) {
  // The unsigned char parameter is needed because toupper is undefined for negative values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}
Host::JavaObject Activity() {
  return Host::JavaClass(Host::kEnginePlayerClass).GetStatic<Host::JavaObject>("currentActivity");
}
}  // namespace

std::string LocationUtilities::CountryOfAnswer(const std::string& answer) {
  if (answer.empty()) return {};
  auto v = Kivra::Json::Parse(answer);
  if (!v || !v->IsObject()) return {};
  const Kivra::Value* code = v->Find("countryCode");
  // The code is returned as written, without the upper-casing the two device sources apply.
  return code && code->IsString() ? code->AsString() : std::string();
}

std::string LocationUtilities::GetCountyCode() {
  if (!countyCode.empty()) return countyCode;
  std::string code = CountryOfAnswer(SaveData::IpInfo());
  const ZorvFramework::AppConfig* config = ZorvFramework::AppConfig::S();
  // Without a configuration the app counts as release.
  const bool release = !config || config->appMode == ZorvFramework::APP_MODE::ReleaseMode;
  if (release) {
    if (code.empty()) code = GetCountryFromSim();
    if (code.empty()) code = GetCountryFormResources();
  } else {
    // Outside release mode the locale replaces even a code found in the IP answer.
    code = GetCountryFormResources();
  }
  // The platform's region is the locale's own country on both platforms.
  return code;
}

std::string LocationUtilities::GetCountryFromSim() {
  try {
    Host::JavaObject activity = Activity();
    if (!activity) return {};
    auto telephony = activity.Call<Host::JavaObject>("getSystemService", std::string("phone"));
    if (!telephony) return {};
    // This is the country of the network in use, so a roaming phone reports the visited country.
    // An empty answer passes on to the locale.
    return Upper(telephony.Call<std::string>("getNetworkCountryIso"));
  } catch (const std::exception& e) {
    ZorvFramework::Log::e(std::string("GetCountryFromSim: ") + e.what(), ZorvFramework::Log::LogFlag::Exception);
    return {};
  }
}

std::string LocationUtilities::GetCountryFormResources() {
  try {
    Host::JavaObject activity = Activity();
    if (!activity) return {};
    auto configuration = activity.Call<Host::JavaObject>("getResources").Call<Host::JavaObject>("getConfiguration");
    auto locale = configuration.Get<Host::JavaObject>("locale");
    if (!locale) return {};
    return Upper(locale.Call<std::string>("getCountry"));
  } catch (const std::exception& e) {
    ZorvFramework::Log::e(std::string("GetCountryFormResources: ") + e.what(), ZorvFramework::Log::LogFlag::Exception);
    return {};
  }
}

}  // namespace MainGame
