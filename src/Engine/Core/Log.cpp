/*
 * Prints each line to the terminal without markup, then hands the original text to the hooks in id
 * order. Write holds one recursive lock throughout, so lines from different threads do not mix and
 * a hook may log, add or remove hooks on its own thread.
 */
#include "Engine/Core/Log.h"

#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <regex>

#include "Engine/Core/Object.h"

namespace Kivra {

namespace {
struct LogState {
  std::map<int, Log::Hook> hooks;
  int nextId = 1;
  bool echo = true;
  bool inHook = false;
  std::recursive_mutex lock;  // lines come from worker threads too
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Exception:
      return "exception: ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::lock_guard guard(s.lock);
  if (s.echo) {
    std::string plain = StripMarkup(message);
    std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s%s\n", Prefix(level), plain.c_str());
    std::fflush(level == LogLevel::Info ? stdout : stderr);
  }
  // The terminal output above has already happened, so a line logged by a hook is still echoed but
  // reaches no hook.
  if (s.inHook) return;  // a hook that logs must not recurse
  s.inHook = true;
  // Iterating over a copy lets a hook change the list; one removed during the round may still be
  // called in it.
  auto hooks = s.hooks;
  for (auto& [id, hook] : hooks) hook(level, message);
  s.inHook = false;
}

void Log::CurrentException(std::string_view where) {
  try {
    // Rethrowing recovers the type of the active exception. With none active, this ends the
    // program through std::terminate.
    throw;
  } catch (const std::exception& e) {
    Write(LogLevel::Exception, std::string(where) + " " + e.what());
  } catch (...) {
    Write(LogLevel::Exception, std::string(where) + " unknown exception");
  }
}

int Log::AddHook(Hook hook) {
  auto& s = State();
  std::lock_guard guard(s.lock);
  s.hooks[s.nextId] = std::move(hook);
  return s.nextId++;
}

void Log::RemoveHook(int id) {
  std::lock_guard guard(State().lock);
  State().hooks.erase(id);
}
void Log::SetEcho(bool on) { State().echo = on; }

std::string Log::StripMarkup(std::string_view message) {
  // Skips the regex for plain lines. Only the four listed tag names are removed, so "a < b" stays
  // intact.
  if (message.find('<') == std::string_view::npos) return std::string(message);
  static const std::regex tag(R"(</?(color|b|i|size)(=[^>]*)?>)");
  return std::regex_replace(std::string(message), tag, "");
}

namespace detail {
uint64_t NextLambdaId() noexcept {
  static uint64_t next = 1;
  return next++;
}
void ReportListenerError(const char* where) noexcept {
  // An exception leaving a noexcept function would terminate the program, so a failure while
  // reporting is dropped.
  try {
    Log::CurrentException(where);
  } catch (...) {
  }
}
}  // namespace detail

}  // namespace Kivra
