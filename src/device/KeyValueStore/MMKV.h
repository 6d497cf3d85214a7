#pragma once
// The player's key-value store, by plain key. Usable from the frame after
// Init; before that, and when the store failed to start, reads answer their
// defaults and writes answer false.
#include <cstdint>
#include <string>
#include <string_view>

#include "device/KeyValueStore/BaseMMKV.h"

namespace Tarvo::MMKV {

class MMKV {
 public:
  // Makes the node "MMKV" with its helper, which starts the store next frame.
  static void Init();
  static void SetLogLevel(LogLevel level);
  static bool HasKey(std::string_view key);
  static void RemoveKey(std::string_view key);
  static void CleanAll();
  // Each answers whether the store took the value.
  static bool SaveString(std::string_view key, std::string_view value);
  static bool SaveBool(std::string_view key, bool value);
  // A text is not a bool.
  static bool SaveBool(std::string_view, const char*) = delete;
  static bool SaveInt(std::string_view key, int32_t value);
  static bool SaveLong(std::string_view key, int64_t value);
  static bool SaveFloat(std::string_view key, float value);
  static bool SaveDouble(std::string_view key, double value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static double GetDouble(std::string_view key, double defaultValue = 0);
};

}  // namespace Tarvo::MMKV
