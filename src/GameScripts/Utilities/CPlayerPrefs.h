#pragma once
// Typed values by key in the player's key-value store. Every value is kept as
// text (numbers in locale-free forms, bools as "1" or "0"), encrypted when the
// caller asks, under the plain key. A missing key reads as the caller's
// default; a text that does not decrypt reads as null (strings) or, for
// numbers, as the default, and is logged once per key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Core/Fields.h"

namespace MainGame {

class CPlayerPrefs {
 public:
  // The default for a missing or empty entry; nullopt when it does not decrypt.
  static std::optional<std::string> GetString(std::string_view key, std::string_view defaultValue, bool crypto);
  static void SetString(std::string_view key, std::string_view value, bool crypto);

  static int32_t GetInt(std::string_view key, int32_t defaultValue, bool crypto);
  static void SetInt(std::string_view key, int32_t value, bool crypto);
  static bool GetBool(std::string_view key, bool defaultValue, bool crypto);
  static void SetBool(std::string_view key, bool value, bool crypto);
  // A text is not a bool: these would otherwise compile and store "1".
  static void SetBool(std::string_view, const char*, bool) = delete;
  static bool GetBool(std::string_view, const char*, bool) = delete;
  static float GetFloat(std::string_view key, float defaultValue, bool crypto);
  static void SetFloat(std::string_view key, float value, bool crypto);
  static int64_t GetLong(std::string_view key, int64_t defaultValue, bool crypto);
  static void SetLong(std::string_view key, int64_t value, bool crypto);
  // 0 (not the default) when the stored text does not decrypt.
  static double GetDouble(std::string_view key, double defaultValue, bool crypto);
  static void SetDouble(std::string_view key, double value, bool crypto);

  // The shortest text that reads back as the same double.
  static std::string DoubleToString(double target);
  // 0 for null or empty text.
  static double StringToDouble(const std::optional<std::string>& target);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // A JSON record, encrypted like any value. A text that does not read as the
  // record is logged and counts as absent.
  template <Kivra::Record T>
  static std::optional<T> GetRecord(std::string_view key) {
    auto text = GetString(key, "", true);
    if (!text || text->empty()) return std::nullopt;
    T record{};
    std::string error;
    if (Kivra::FromJson(record, *text, &error)) return record;
    ReportBadRecord(key, error);
    return std::nullopt;
  }
  template <Kivra::Record T>
  static void SetRecord(std::string_view key, const T& record) {
    SetString(key, Kivra::ToJson(record), true);
  }

  // Called by the readers of numbers and dates kept as text: logs once per key.
  static void ReportBadValue(std::string_view key, std::string_view what);

 private:
  static void ReportBadRecord(std::string_view key, const std::string& error);
};

}  // namespace MainGame
