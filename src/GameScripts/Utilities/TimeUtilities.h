#pragma once
// The clock in milliseconds, the install day and the date texts of the
// stored keys. Days are local calendar days; texts are locale-free.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Core/DateTime.h"

namespace MainGame {

class TimeUtilities {
 public:
  static int64_t CurrentTimeMillis();
  // The stored install time, "yyyyMMddHHmmss"; empty before the first start stored it.
  static std::string GetInstallTime();
  // The install time; today when none is stored, or when the stored text does not parse (logged).
  static Kivra::DateTime InstallDate();
  static bool IsFirstDay();
  // Whole calendar days since the install day: 0 on it.
  static int InstallDays();
  static std::string GetTodayDate();
  static std::string GetYesterdayData();
  // "yyyy-MM-dd HH:mm:ss".
  static std::string FormatDateTime(const Kivra::DateTime& date);
  // Either "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH.mm.ss"; the smallest date otherwise.
  static Kivra::DateTime FormatDateTime(std::string_view text);

  // A stored date of the given format, or nullopt when absent or empty; a
  // text that does not parse is logged (once per key) and counts as absent.
  static std::optional<Kivra::DateTime> ReadStoredDate(std::string_view key, std::string_view format);
};

}  // namespace MainGame
