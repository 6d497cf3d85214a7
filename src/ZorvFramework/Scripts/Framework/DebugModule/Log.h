/*
 * Declares the channels as bits of one integer, the static calls that write to them, and helpers
 * for building sets of them. The short wrappers fix a channel and, for some, a colour, then end in
 * the general calls, where the mask is tested. The set helpers work on a variable of the caller's,
 * so a changed set takes effect once it is given to SetCurLogFlag.
 */
#pragma once
// The channel logger: a line prints only when its channel is in the current
// set (Normal, Warning and Error until the app configuration applies its own).
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Math.h"

namespace ZorvFramework {

class Log {
 public:
  // Each channel is a separate power of two, so that sets can be formed with bitwise or. A new
  // channel needs the next free bit and a place in the name list below, from which FlagNames takes
  // its text.
  enum class LogFlag : int32_t {
    None = 0,
    Normal = 1,
    Warning = 2,
    Error = 4,
    Exception = 8,
    Editor = 16,
    Android = 32,
    SDK = 64,
    SDK_ERROR = 128,
    Net = 256,
    Net_ERROR = 512,
    AD = 1024,
    AD_ERROR = 2048,
    Framework = 4096,
    Framework_ERROR = 8192,
    Game = 16384,
    Game_ERROR = 32768,
    TMP_Event = 65536,
    // The 31 bits below the sign bit, so channels added later up to 2^30 are covered too.
    ALL = 2147483647,
  };
  friend KIVRA_ENUM_NAMES(LogFlag, None, Normal, Warning, Error, Exception, Editor, Android, SDK, SDK_ERROR, Net,
                          Net_ERROR, AD, AD_ERROR, Framework, Framework_ERROR, Game, Game_ERROR, TMP_Event, ALL)

      static LogFlag CurLogFlag();
  static void SetCurLogFlag(LogFlag flags);
  // "Normal, Warning, Error" for a set.
  static std::string FlagNames(LogFlag flags);
  // One shared bit is enough, so a message sent to Normal | Net prints when either is on. None
  // shares no bit with anything and does not print, even under ALL.
  static bool Enabled(LogFlag flag) { return (int32_t(flag) & int32_t(CurLogFlag())) != 0; }

  static void i(std::string_view msg, LogFlag flag = LogFlag::Normal);
  static void w(std::string_view msg, LogFlag flag = LogFlag::Warning);
  static void e(std::string_view msg, LogFlag flag = LogFlag::Error);
  static void e(const std::exception& ex, LogFlag flag = LogFlag::Exception);
  static void log(std::string_view msg, LogFlag flag = LogFlag::Normal);
  static void log(std::string_view msg, Kivra::Color color, LogFlag flag = LogFlag::Normal);
  static void logError(std::string_view msg, LogFlag flag = LogFlag::Normal);
  static void logRed(std::string_view msg, LogFlag flag = LogFlag::Normal) { log(msg, {1, 0, 0}, flag); }
  static void logGreen(std::string_view msg, LogFlag flag = LogFlag::Normal) { log(msg, {0, 1, 0}, flag); }
  static void logBlue(std::string_view msg, LogFlag flag = LogFlag::Normal) { log(msg, {0, 0, 1}, flag); }
  static void logCyan(std::string_view msg, LogFlag flag = LogFlag::Normal) { log(msg, {0, 1, 1}, flag); }
  static void logMagenta(std::string_view msg, LogFlag flag = LogFlag::Normal) { log(msg, {1, 0, 1}, flag); }
  static void logShow(std::string_view msg);
  // An error, the "{0}" format filled with the arguments.
  template <class... A>
  static void LogErrorFormat(std::string_view format, LogFlag flag, A&&... args) {
    // The mask is tested before formatting, so a silent channel does not pay for building the
    // text; e then tests it once more.
    if (Enabled(flag)) e(Kivra::Format(format, std::forward<A>(args)...), flag);
  }

  static void Log_SDK(std::string_view m) { i(m, LogFlag::SDK); }
  static void ErrorLog_SDK(std::string_view m) { e(m, LogFlag::SDK_ERROR); }
  static void Log_Editor(std::string_view m) { i(m, LogFlag::Editor); }
  static void Log_Android(std::string_view m) { i(m, LogFlag::Android); }
  static void Log_Net(std::string_view m) { i(m, LogFlag::Net); }
  static void ErrorLog_Net(std::string_view m) { e(m, LogFlag::Net_ERROR); }
  static void Log_AD(std::string_view m) { i(m, LogFlag::AD); }
  static void ErrorLog_AD(std::string_view m) { e(m, LogFlag::AD_ERROR); }
  // Mid grey, which AddColor turns into #808080.
  static void Log_FrameWork(std::string_view m) { log(m, {0.5f, 0.5f, 0.5f}, LogFlag::Framework); }
  static void ErrorLog_FrameWork(std::string_view m) { e(m, LogFlag::Framework_ERROR); }
  static void Log_Game(std::string_view m) { i(m, LogFlag::Game); }
  static void ErrorLog_Game(std::string_view m) { e(m, LogFlag::Game_ERROR); }
  static void Log_TmpEvent(std::string_view m, Kivra::Color c) { log(m, c, LogFlag::TMP_Event); }

  // "<color=#RRGGBB>msg</color>"
  static std::string AddColor(std::string_view msg, Kivra::Color color);
};

// A scoped enum has no built-in bitwise operators; AddFlag and callers joining channels rely on
// this one.
constexpr Log::LogFlag operator|(Log::LogFlag a, Log::LogFlag b) { return Log::LogFlag(int32_t(a) | int32_t(b)); }

class LogExtension {
 public:
  static Log::LogFlag AddFlag(Log::LogFlag& set, Log::LogFlag flag) { return set = set | flag; }
  // The fold joins the flags from the left and assigns once: adding Net and Game to 7 gives 7 |
  // 256 | 16384 = 16647.
  template <class... F>
  static Log::LogFlag AddFlag(Log::LogFlag& set, Log::LogFlag first, F... more) {
    return set = ((set | first) | ... | more);
  }
  // Clears the given bits and leaves the rest: 7 without Warning is 7 & ~2 = 5. Removing a flag
  // that is not set changes nothing.
  static Log::LogFlag RemoveFlag(Log::LogFlag& set, Log::LogFlag flag) {
    return set = Log::LogFlag(int32_t(set) & ~int32_t(flag));
  }
  // True when at least one bit is shared; for a combined flag it does not mean that all its bits
  // are present.
  static bool IsHasFlag(Log::LogFlag set, Log::LogFlag flag) { return (int32_t(set) & int32_t(flag)) != 0; }
};

// Elapsed-time lines for the start-up routine.
class TimeDebugger {
 public:
  // Call this before ShowCostTime; until then the start is 0, and the time shown is counted from
  // the clock's zero.
  void StartRecord();
  void ShowCostTime(std::string_view tag) const;

 private:
  int64_t m_StartTime = 0;  // milliseconds of the wall clock
};

}  // namespace ZorvFramework
