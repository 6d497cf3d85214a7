#pragma once
// The store of the phone: the library's default instance, reached through the
// Java bridge. Until Init has obtained it, reads answer their defaults and
// writes are refused.
#include "Host/Java/JavaBridge.h"
#include "device/KeyValueStore/BaseMMKV.h"

namespace Tarvo::MMKV {

class AndroidMMKV final : public BaseMMKV {
 public:
  static constexpr const char* MMKVClass = "com.tencent.mmkv.MMKV";
  static constexpr const char* MMKVLogLevelClass = "com.tencent.mmkv.MMKVLogLevel";
  static constexpr const char* MethodInitialize = "initialize";
  static constexpr const char* MethodDefaultMMKV = "defaultMMKV";
  static constexpr const char* MethodEncode = "encode";
  static constexpr const char* MethodContainsKey = "containsKey";
  static constexpr const char* MethodRemoveValueForKey = "removeValueForKey";
  static constexpr const char* MethodClearAll = "clearAll";
  static constexpr const char* MethodSetLogLevel = "setLogLevel";

  // Throws std::runtime_error "not find Application" without a context, and
  // "MMKV Initialize Failed" when the library gives no store.
  void Init() override;
  bool HasKey(std::string_view key) override;
  void RemoveKey(std::string_view key) override;
  void CleanAll() override;
  void SetLogLevel(LogLevel level) override;
  bool PutString(std::string_view key, std::string_view value) override;
  bool PutBool(std::string_view key, bool value) override;
  bool PutInt(std::string_view key, int32_t value) override;
  bool PutLong(std::string_view key, int64_t value) override;
  bool PutFloat(std::string_view key, float value) override;
  bool PutDouble(std::string_view key, double value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  bool GetBool(std::string_view key, bool defaultValue) override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) override;
  int64_t GetLong(std::string_view key, int64_t defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  double GetDouble(std::string_view key, double defaultValue) override;

  bool isInitialized() const { return _isInitialized; }

 private:
  template <class T>
  bool Encode(std::string_view key, T value) {
    if (!_mmkv) return false;
    return _mmkv.Call<bool>(MethodEncode, key, value);
  }
  template <class T>
  T Decode(const char* method, std::string_view key, T defaultValue) {
    if (!_mmkv) return defaultValue;
    return _mmkv.Call<T>(method, key, defaultValue);
  }

  Host::JavaObject _mmkv;
  bool _isInitialized = false;
};

}  // namespace Tarvo::MMKV
