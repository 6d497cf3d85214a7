#include "device/NativePlugin/DeviceUtilities.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Engine/App/App.h"
#include "Engine/Core/Random.h"
#include "Host/Java/JavaBridge.h"
#include "Host/Preferences.h"
#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"
#include "device/NativePlugin/AndroidNativeHelpter.h"

namespace Tarvo::Tools {

namespace {
Host::JavaObject Activity() {
  return Host::JavaClass(Host::kEnginePlayerClass).GetStatic<Host::JavaObject>("currentActivity");
}
Host::JavaObject PackageInfo() {
  Host::JavaObject activity = Activity();
  auto manager = activity.Call<Host::JavaObject>("getPackageManager");
  auto name = activity.Call<std::string>("getPackageName");
  return manager.Call<Host::JavaObject>("getPackageInfo", name, int32_t(0));
}
}  // namespace

int32_t AppUtilities::GetAppVersionCode() {
  try {
    return PackageInfo().Get<int32_t>("versionCode");
  } catch (const std::exception&) {
    return 1;
  }
}

std::string AppUtilities::GetAppVersionName() {
  try {
    auto name = PackageInfo().GetValue("versionName");
    return name.IsNull() ? "1.0.1" : name.As<std::string>();
  } catch (const std::exception&) {
    return "1.0.1";
  }
}

int32_t DeviceUtilities::GetAndroidVersion() {
  try {
    return Host::JavaClass("android.os.Build$VERSION").GetStatic<int32_t>("SDK_INT");
  } catch (const std::exception&) {
    return 0;
  }
}

float DeviceUtilities::GetSystemFontScale() {
  try {
    return Activity()
        .Call<Host::JavaObject>("getResources")
        .Call<Host::JavaObject>("getConfiguration")
        .Get<float>("fontScale");
  } catch (const std::exception&) {
    return -1;
  }
}

void DeviceUtilities::GetMemoryInfo(int64_t& totalMem, int64_t& availMem) {
  totalMem = availMem = 0;
  try {
    auto manager = Activity().Call<Host::JavaObject>("getSystemService", "activity");
    auto info = Host::JavaClass("android.app.ActivityManager$MemoryInfo").New();
    manager.Call("getMemoryInfo", info);
    totalMem = info.Get<int64_t>("totalMem");
    availMem = info.Get<int64_t>("availMem");
  } catch (const std::exception&) {
    totalMem = availMem = 0;
  }
}

int32_t DeviceUtilities::MaxFrameRate(RefreshRate current, const std::vector<RefreshRate>& supported) {
  double r = current.value();
  for (const auto& mode : supported)
    if (mode.value() > r) r = mode.value();
  return int32_t(r);
}

int32_t DeviceUtilities::GetDeviceMaxFrameRate() {
  // Before the app has a window there is no display to ask: the common 60 Hz.
  Kivra::App* app = Kivra::App::Current();
  if (!app) return MaxFrameRate({60, 1}, {});
  const Kivra::Window& window = app->window();
  auto rate = [](const Kivra::DisplayMode& m) { return RefreshRate{m.refreshNumerator, m.refreshDenominator}; };
  std::vector<RefreshRate> supported;
  for (const auto& mode : window.DisplayModes()) supported.push_back(rate(mode));
  return MaxFrameRate(rate(window.CurrentDisplayMode()), supported);
}

std::string Cache::GetCacheDeviceID() { return Host::Preferences().GetString(SDK_USER_DEVICE_ID, ""); }

void Cache::SaveCacheDeviceID(const std::string& deviceID) {
  Host::Preferences().SetString(SDK_USER_DEVICE_ID, deviceID);
  Host::Preferences().Save();
}

std::string Cache::GetRandomDeviceID() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    int digit = Kivra::Random::Current().Range(0, 16);
    if (i == 12) digit = 4;                // version 4
    if (i == 16) digit = 8 | (digit & 3);  // variant 10xx
    id += kHex[digit];
  }
  return id;
}

std::string DeviceTools::GetDevice() {
  std::string id = Cache::GetCacheDeviceID();
  if (!id.empty()) return id;
  id = AndroidNativeHelpter::getDeviceID().value_or("");
  if (id.empty()) id = Cache::GetRandomDeviceID();
  Cache::SaveCacheDeviceID(id);
  return id;
}

std::optional<std::string> FileUtility::GetFileMD5(const std::string& filePath) {
  if (!std::filesystem::exists(filePath)) return std::nullopt;
  std::ifstream in(filePath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string hex = ZorvFramework::EncryptUtil::Md532(bytes);
  for (auto& c : hex) c = char(std::tolower(static_cast<unsigned char>(c)));
  return hex;
}

}  // namespace Tarvo::Tools
