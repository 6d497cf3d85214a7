#pragma once
// The store over the engine's plain preference store, for running without
// the library. Every write is saved at once.
#include "device/KeyValueStore/BaseMMKV.h"

namespace Tarvo::MMKV {

class EditorMMKV final : public BaseMMKV {
 public:
  void Init() override {}
  bool HasKey(std::string_view key) override;
  void RemoveKey(std::string_view key) override;
  void CleanAll() override;
  void SetLogLevel(LogLevel) override {}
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
};

}  // namespace Tarvo::MMKV
