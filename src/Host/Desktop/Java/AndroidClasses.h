#pragma once
// The desktop's stand-ins for the Android classes the framework calls.
#include <string>

namespace Host::Android {

inline constexpr const char* kPackageName = "app.tercet.game";

struct DesktopLocale {
  std::string language;  // lower case, "en"
  std::string country;   // upper case, "US"; may be empty
};
// From LC_ALL, LC_MESSAGES or LANG, in that order; "C" reads as English.
DesktopLocale ReadDesktopLocale();

// The classes register themselves at start-up; this keeps the file linked.
void EnsureRegistered();
// Registers them (again): a test that took one away puts it back.
void RegisterAndroidClasses();

}  // namespace Host::Android
