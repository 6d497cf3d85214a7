#pragma once
// The engine log: levels, colour markup ("<color=#ff0000>..</color>", shown as
// plain text on the terminal) and hooks. Tests install a hook and fail on any
// error line they did not expect.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace Kivra {

enum class LogLevel { Info, Warning, Error, Exception };

namespace Log {
using Hook = std::function<void(LogLevel, std::string_view message)>;

void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view m) { Write(LogLevel::Info, m); }
inline void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
inline void Error(std::string_view m) { Write(LogLevel::Error, m); }
// Logs the exception being handled (call from a catch block).
void CurrentException(std::string_view where);

template <class... T>
void Infof(fmt::format_string<T...> f, T&&... a) {
  Info(fmt::format(f, std::forward<T>(a)...));
}
template <class... T>
void Warningf(fmt::format_string<T...> f, T&&... a) {
  Warning(fmt::format(f, std::forward<T>(a)...));
}
template <class... T>
void Errorf(fmt::format_string<T...> f, T&&... a) {
  Error(fmt::format(f, std::forward<T>(a)...));
}

// Hooks see every line; returns an id for RemoveHook.
int AddHook(Hook hook);
void RemoveHook(int id);
// Terminal output on or off (tests turn it off and read the hook).
void SetEcho(bool on);
// Removes colour markup.
std::string StripMarkup(std::string_view message);
}  // namespace Log

}  // namespace Kivra
