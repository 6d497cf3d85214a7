#include "device/KeyValueStore/AndroidMMKV.h"

#include <stdexcept>

#include "Engine/Core/Log.h"

namespace Tarvo::MMKV {

namespace {
Host::JavaObject ApplicationContext() {
  try {
    Host::JavaClass player(Host::kEnginePlayerClass);
    auto activity = player.GetStatic<Host::JavaObject>("currentActivity");
    return activity.Call<Host::JavaObject>("getApplicationContext");
  } catch (const std::exception&) {
    return {};
  }
}
}  // namespace

void AndroidMMKV::Init() {
  Host::JavaObject context = ApplicationContext();
  if (!context) throw std::runtime_error("not find Application");
  try {
    Host::JavaClass mmkv(MMKVClass);
    auto root = mmkv.CallStatic<std::string>(MethodInitialize, context);
    Kivra::Log::Info("mmkv root: " + root);
    _mmkv = mmkv.CallStatic<Host::JavaObject>(MethodDefaultMMKV);
  } catch (const std::exception&) {
    _mmkv = {};
  }
  if (!_mmkv) throw std::runtime_error("MMKV Initialize Failed");
  _isInitialized = true;
}

bool AndroidMMKV::HasKey(std::string_view key) { return _mmkv && _mmkv.Call<bool>(MethodContainsKey, key); }

void AndroidMMKV::RemoveKey(std::string_view key) {
  if (_mmkv) _mmkv.Call(MethodRemoveValueForKey, key);
}

void AndroidMMKV::CleanAll() {
  if (_mmkv) _mmkv.Call(MethodClearAll);
}

void AndroidMMKV::SetLogLevel(LogLevel level) {
  try {
    Host::JavaClass levels(MMKVLogLevelClass);
    auto constant = levels.GetStatic<Host::JavaObject>(Kivra::EnumName(level));
    Host::JavaClass(MMKVClass).CallStatic(MethodSetLogLevel, constant);
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): the level only tunes the library's own log
  }
}

bool AndroidMMKV::PutString(std::string_view key, std::string_view value) { return Encode(key, value); }
bool AndroidMMKV::PutBool(std::string_view key, bool value) { return Encode(key, value); }
bool AndroidMMKV::PutInt(std::string_view key, int32_t value) { return Encode(key, value); }
bool AndroidMMKV::PutLong(std::string_view key, int64_t value) { return Encode(key, value); }
bool AndroidMMKV::PutFloat(std::string_view key, float value) { return Encode(key, value); }
bool AndroidMMKV::PutDouble(std::string_view key, double value) { return Encode(key, value); }

std::string AndroidMMKV::GetString(std::string_view key, std::string_view defaultValue) {
  if (!_mmkv) return std::string(defaultValue);
  return _mmkv.Call<std::string>("decodeString", key, defaultValue);
}
bool AndroidMMKV::GetBool(std::string_view key, bool defaultValue) { return Decode("decodeBool", key, defaultValue); }
int32_t AndroidMMKV::GetInt(std::string_view key, int32_t defaultValue) {
  return Decode("decodeInt", key, defaultValue);
}
int64_t AndroidMMKV::GetLong(std::string_view key, int64_t defaultValue) {
  return Decode("decodeLong", key, defaultValue);
}
float AndroidMMKV::GetFloat(std::string_view key, float defaultValue) {
  return Decode("decodeFloat", key, defaultValue);
}
double AndroidMMKV::GetDouble(std::string_view key, double defaultValue) {
  return Decode("decodeDouble", key, defaultValue);
}

}  // namespace Tarvo::MMKV
