#pragma once
// The player's key-value store behind one interface: the phone's library over
// the Java bridge, or the engine's plain preference store.
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Core/EnumNames.h"

namespace Tarvo::MMKV {

enum class LogLevel { LevelDebug = 0, LevelInfo = 1, LevelWarning = 2, LevelError = 3, LevelNone = 4 };
KIVRA_ENUM_NAMES(LogLevel, LevelDebug, LevelInfo, LevelWarning, LevelError, LevelNone)

class BaseMMKV {
 public:
  virtual ~BaseMMKV() = default;

  virtual void Init() = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void RemoveKey(std::string_view key) = 0;
  virtual void CleanAll() = 0;
  virtual void SetLogLevel(LogLevel level) = 0;
  // Each answers whether the value was written.
  virtual bool PutString(std::string_view key, std::string_view value) = 0;
  virtual bool PutBool(std::string_view key, bool value) = 0;
  virtual bool PutInt(std::string_view key, int32_t value) = 0;
  virtual bool PutLong(std::string_view key, int64_t value) = 0;
  virtual bool PutFloat(std::string_view key, float value) = 0;
  virtual bool PutDouble(std::string_view key, double value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
  virtual int64_t GetLong(std::string_view key, int64_t defaultValue) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  virtual double GetDouble(std::string_view key, double defaultValue) = 0;
};

}  // namespace Tarvo::MMKV
