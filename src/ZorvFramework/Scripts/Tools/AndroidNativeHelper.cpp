#include "ZorvFramework/Scripts/Tools/AndroidNativeHelper.h"

#include <cctype>
#include <exception>

#include "Engine/Core/Log.h"

namespace ZorvFramework {

namespace {
std::string Upper(std::string s) {
  for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));  // invariant: ASCII only
  return s;
}

template <class F>
std::string Quietly(F&& query) {
  try {
    return Upper(query());
  } catch (const std::exception& e) {
    Kivra::Log::Error(e.what());
  } catch (...) {
    Kivra::Log::Error("java bridge failed");
  }
  return {};
}
}  // namespace

void AndroidNativeHelper::InitAndroid() {
  try {
    kivraActivity = Host::JavaClass(m_KivraActivityName).GetStatic<Host::JavaObject>("currentActivity");
  } catch (const std::exception& e) {
    // Without an activity every later query fails in its own way, as above.
    Kivra::Log::Error(e.what());
  }
}

int32_t AndroidNativeHelper::GetAppVersionCode() {
  Host::JavaObject packageManager = kivraActivity.Call<Host::JavaObject>("getPackageManager");
  std::string packageName = kivraActivity.Call<std::string>("getPackageName");
  return packageManager.Call<Host::JavaObject>("getPackageInfo", packageName, int32_t(0)).Get<int32_t>("versionCode");
}

void AndroidNativeHelper::ShowAndroidToast(std::string_view msg, int32_t longStr) {
  try {
    Host::JavaClass("android.widget.Toast")
        .CallStatic<Host::JavaObject>("makeText", kivraActivity, std::string(msg), longStr)
        .Call("show");
  } catch (const std::exception& e) {
    Kivra::Log::Error(std::string("android toast:") + e.what());
  }
}

std::string AndroidNativeHelper::GetAndroidCountryFromResources() {
  return Quietly([this] {
    return kivraActivity.Call<Host::JavaObject>("getResources")
        .Call<Host::JavaObject>("getConfiguration")
        .Get<Host::JavaObject>("locale")
        .Call<std::string>("getCountry");
  });
}

std::string AndroidNativeHelper::GetAndroidLanguageFromResources() {
  return Quietly([this] {
    return kivraActivity.Call<Host::JavaObject>("getResources")
        .Call<Host::JavaObject>("getConfiguration")
        .Get<Host::JavaObject>("locale")
        .Call<std::string>("getLanguage");
  });
}

std::string AndroidNativeHelper::GetAndroidCountryFromSim() {
  return Quietly([this] {
    return kivraActivity.Call<Host::JavaObject>("getSystemService", std::string("phone"))
        .Call<std::string>("getNetworkCountryIso");
  });
}

}  // namespace ZorvFramework
