/*
 * Reads the clock and turns dates to and from text. Stored dates come through CPlayerPrefs with
 * the shared encryption setting, and the install-day functions all rest on InstallDate.
 */
#include "GameScripts/Utilities/TimeUtilities.h"

#include "Engine/Core/Clock.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"

namespace MainGame {

int64_t TimeUtilities::CurrentTimeMillis() { return Kivra::DateTime::UtcNow().ToUnixMilliseconds(); }

std::string TimeUtilities::GetInstallTime() {
  // Undecryptable text reads as empty here and is not logged, unlike in ReadStoredDate.
  return CPlayerPrefs::GetString(Constants::KEY_APP_INSTALL_DATE, "", Constants::EncryptionPrefs).value_or("");
}

std::optional<Kivra::DateTime> TimeUtilities::ReadStoredDate(std::string_view key, std::string_view format) {
  auto text = CPlayerPrefs::GetString(key, "", Constants::EncryptionPrefs);
  if (!text) {
    CPlayerPrefs::ReportBadValue(key, "does not decrypt");
    return std::nullopt;
  }
  if (text->empty()) return std::nullopt;
  if (auto d = Kivra::DateTime::ParseExact(*text, format)) return d;
  CPlayerPrefs::ReportBadValue(key, "is not a date of the form " + std::string(format));
  return std::nullopt;
}

Kivra::DateTime TimeUtilities::InstallDate() {
  // Falling back to now makes an unknown install date count as the first day, with InstallDays at
  // 0.
  return ReadStoredDate(Constants::KEY_APP_INSTALL_DATE, "yyyyMMddHHmmss").value_or(Kivra::DateTime::Now());
}

bool TimeUtilities::IsFirstDay() {
  return InstallDate().ToString("yy-MM-dd") == Kivra::DateTime::Now().ToString("yy-MM-dd");
}

// Both sides are cut to midnight, so an install at 23:50 counts as 1 day at 00:10.
int TimeUtilities::InstallDays() { return (Kivra::DateTime::Today() - InstallDate().Date()).Days(); }

std::string TimeUtilities::GetTodayDate() { return Kivra::DateTime::Now().ToString("yyyy-MM-dd"); }

std::string TimeUtilities::GetYesterdayData() { return Kivra::DateTime::Now().AddDays(-1).ToString("yyyy-MM-dd"); }

std::string TimeUtilities::FormatDateTime(const Kivra::DateTime& date) { return date.ToString("yyyy-MM-dd HH:mm:ss"); }

Kivra::DateTime TimeUtilities::FormatDateTime(std::string_view text) {
  return Kivra::DateTime::ParseExactAny(text, {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH.mm.ss"})
      .value_or(Kivra::DateTime::MinValue());
}

}  // namespace MainGame
