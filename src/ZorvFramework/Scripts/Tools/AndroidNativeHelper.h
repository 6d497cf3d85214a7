#pragma once
// The framework's small bridge to Android: the package's version code, a
// short notice, and the device's locale country and language and its mobile
// network's country. Localisation asks it for the device language when none
// is stored. The locale and network queries never raise: a failure is logged
// and answers "". The version code lets a bridge failure reach the caller.
#include <string>
#include <string_view>

#include "Host/Java/JavaBridge.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

class AndroidNativeHelper : public TSingleton<AndroidNativeHelper> {
 public:
  explicit AndroidNativeHelper(std::string activityClass = Host::kEnginePlayerClass)
      : m_KivraActivityName(std::move(activityClass)) {}
  void OnSingletonInit() override { InitAndroid(); }

  int32_t GetAppVersionCode();
  void ShowToast(std::string_view msg) { ShowAndroidToast(msg, 0); }
  // `longStr` is the notice's duration code (0 short).
  void ShowAndroidToast(std::string_view msg, int32_t longStr);
  // Upper case ("US", "EN"); "" when empty or on failure.
  std::string GetCountryFormResources() { return GetAndroidCountryFromResources(); }
  std::string GetAndroidCountryFromResources();
  std::string GetLanguageFromResources() { return GetAndroidLanguageFromResources(); }
  std::string GetAndroidLanguageFromResources();
  std::string GetCountryFromSim() { return GetAndroidCountryFromSim(); }
  std::string GetAndroidCountryFromSim();

 private:
  void InitAndroid();
  Host::JavaObject kivraActivity;
  std::string m_KivraActivityName;
};

}  // namespace ZorvFramework
