/*
 * Sends lines through the log and compares what a hook receives with what reaches stderr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"

using namespace Kivra;

// Hooks see each line with its level and markup; the terminal gets it plain.
TEST(Log, HooksSeeLevelsAndMarkupTheTerminalPlainText) {
  std::vector<std::pair<LogLevel, std::string>> seen;
  const int hook = Log::AddHook([&](LogLevel l, std::string_view m) { seen.emplace_back(l, m); });
  testing::internal::CaptureStderr();
  Log::Errorf("<color=#ff0000>level {}</color> is <b>damaged</b>", 12);
  Log::Warning("a <size=40>plain</size> warning");
  const std::string terminal = testing::internal::GetCapturedStderr();
  // The hook holds a reference to the local list, so it goes before the ASSERT below, which can
  // leave the test early.
  Log::RemoveHook(hook);
  Log::Info("after the hook is gone");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0],
            (std::pair<LogLevel, std::string>{LogLevel::Error, "<color=#ff0000>level 12</color> is <b>damaged</b>"}));
  EXPECT_EQ(seen[1].first, LogLevel::Warning);
  EXPECT_EQ(terminal, "error: level 12 is damaged\nwarning: a plain warning\n");
  // Only known tags are stripped: a lone < and the unknown <colour> stay as text.
  EXPECT_EQ(Log::StripMarkup("1 < 2 and <colour> stay"), "1 < 2 and <colour> stay");
}
