#pragma once
// The daily rush's countdown to local midnight, shared by its icon and its dialog.
#include <string>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"

namespace MainGame {

struct DailyRushCountdown {
  static int SecondsToMidnight() {
    const Kivra::DateTime now = Kivra::DateTime::Now();
    return int((now.Date().AddDays(1) - now).TotalSeconds());
  }
  // "hh:mm:ss" of whole hours, minutes and seconds.
  static std::string Text(int seconds) {
    return Kivra::Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  }
};

}  // namespace MainGame
