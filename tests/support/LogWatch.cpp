/*
 * Collects log lines through a hook while the object lives, and turns error lines that match no
 * expected substring into test failures.
 */
#include "support/LogWatch.h"

#include <gtest/gtest.h>

namespace Kivra::Testing {

LogWatch::LogWatch() {
  Log::SetEcho(false);
  hook_ = Log::AddHook([this](LogLevel level, std::string_view m) { lines_.push_back({level, std::string(m)}); });
}

LogWatch::~LogWatch() {
  Check();
  Log::RemoveHook(hook_);
  Log::SetEcho(true);
}

void LogWatch::Expect(std::string substring) { expected_.push_back(std::move(substring)); }

bool LogWatch::Saw(std::string_view substring) const {
  for (auto& l : lines_)
    if (l.text.find(substring) != std::string::npos) return true;
  return false;
}

void LogWatch::Check() {
  // checked_ stays between calls, so a line is judged once, by the substrings known then; an
  // Expect() made after that can't excuse it.
  for (; checked_ < lines_.size(); ++checked_) {
    const Line& l = lines_[checked_];
    if (l.level < LogLevel::Error) continue;
    bool expected = false;
    for (auto& e : expected_) expected = expected || l.text.find(e) != std::string::npos;
    if (!expected) ADD_FAILURE() << "unexpected error in the log: " << l.text;
  }
}

}  // namespace Kivra::Testing
