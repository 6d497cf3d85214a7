#pragma once
// Device and app facts read through the bridge from Android's own classes
// (each failure gives a fixed fallback), the device id, and a file digest.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Tarvo::Tools {

class AppUtilities {
 public:
  // 1 when it cannot be read.
  static int32_t GetAppVersionCode();
  // "1.0.1" when it cannot be read.
  static std::string GetAppVersionName();
};

// A display mode's refresh rate as the rational the display reports.
struct RefreshRate {
  uint32_t numerator = 60;
  uint32_t denominator = 1;
  double value() const { return denominator ? double(numerator) / double(denominator) : 0; }
};

class DeviceUtilities {
 public:
  // The SDK level; 0 when it cannot be read.
  static int32_t GetAndroidVersion();
  // -1 when it cannot be read.
  static float GetSystemFontScale();
  // Bytes; both 0 when they cannot be read.
  static void GetMemoryInfo(int64_t& totalMem, int64_t& availMem);
  // The highest refresh rate the display supports, truncated.
  static int32_t GetDeviceMaxFrameRate();
  static int32_t MaxFrameRate(RefreshRate current, const std::vector<RefreshRate>& supported);
};

// The device id cache in the plain preference store.
class Cache {
 public:
  static constexpr const char* SDK_USER_DEVICE_ID = "sdk_user_base_device_id";
  static std::string GetCacheDeviceID();
  static void SaveCacheDeviceID(const std::string& deviceID);
  // A new GUID text: 36 characters, lower-case hex in groups 8-4-4-4-12.
  static std::string GetRandomDeviceID();
};

class DeviceTools {
 public:
  // Stable across runs of one installation; never empty.
  static std::string GetDevice();
};

class FileUtility {
 public:
  // 32 lower-case hex digits; nullopt when the file does not exist.
  static std::optional<std::string> GetFileMD5(const std::string& filePath);
};

// A plain lazily made instance per type.
template <class T>
class TSingleton {
 public:
  static T& Instance() {
    if (!instance) {
      std::lock_guard guard(locker);
      if (!instance) instance = new T();
    }
    return *instance;
  }

 private:
  static inline T* instance = nullptr;
  static inline std::mutex locker;
};

}  // namespace Tarvo::Tools
