// The channel logger: what each writer prints under a channel set, and the
// colour markup and set names it writes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

using namespace ZorvFramework;
using Flag = Log::LogFlag;

namespace {
struct LogTest : ::testing::Test {
  std::vector<std::pair<Kivra::LogLevel, std::string>> lines;
  // Declared after lines, so the vector already exists when the hook that appends to it is
  // installed.
  int hook = Kivra::Log::AddHook([this](Kivra::LogLevel l, std::string_view m) { lines.emplace_back(l, m); });
  LogTest() { Kivra::Log::SetEcho(false); }
  ~LogTest() override {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
    // The channel set is static; the next test counts on finding 7 again.
    Log::SetCurLogFlag(Flag(7));
  }
};
}  // namespace

TEST_F(LogTest, WritersPrintOnlyTheirChannels) {
  ASSERT_EQ(Log::CurLogFlag(), Flag(7)) << "Normal, Warning and Error at start";
  // Dropped, as Game is not among the three starting channels; the expected list begins with "x".
  Log::Log_Game("game");
  Log::e("x");
  Log::logError("plain error");
  Log::log("red", {1, 0, 0});
  // Without Normal in the set, logError prints nothing although it writes at Error level.
  Log::SetCurLogFlag(Flag::Framework | Flag::Game);
  Log::Log_FrameWork("a");
  Log::logError("dropped: no Normal");
  Log::Log_Game("game");
  // With no channel open, logShow still prints because it ignores the set, while the Error line
  // after it is dropped.
  Log::SetCurLogFlag(Flag::None);
  Log::logShow("always");
  Log::LogErrorFormat("{0} of {1}", Flag::Error, 1, 2);
  using L = Kivra::LogLevel;
  EXPECT_EQ(lines, (std::vector<std::pair<L, std::string>>{
                       {L::Error, "x"},
                       {L::Error, "plain error"},
                       {L::Info, "<color=#FF0000>red</color>"},
                       {L::Info, "<color=#808080>a</color>"},
                       {L::Info, "game"},
                       {L::Info, "always"},
                   }));
}

TEST(LogText, ColoursAndSetNames) {
  // 2 is clamped to 1 and gives FF, -1 gives 00, and 0.5 * 255 = 127.5 rounds up to 128, which is
  // 80.
  EXPECT_EQ(Log::AddColor("m", {2, -1, 0.5f, 0.3f}), "<color=#FF0080>m</color>") << "clamped, rounded, alpha dropped";
  EXPECT_EQ(Log::FlagNames(Flag(7)), "Normal, Warning, Error");
  EXPECT_EQ(Log::FlagNames(Flag::ALL), "ALL");
  EXPECT_EQ(Log::FlagNames(Flag::None), "None");
  Flag set = Flag::Normal;
  // AddFlag changes set itself as well as returning it, so the checks below build on the result.
  EXPECT_EQ(LogExtension::AddFlag(set, Flag::Game, Flag::Net), Flag::Normal | Flag::Game | Flag::Net);
  EXPECT_EQ(LogExtension::RemoveFlag(set, Flag::Normal), Flag::Game | Flag::Net);
  // One shared bit is enough: Net is in the set, AD is not.
  EXPECT_TRUE(LogExtension::IsHasFlag(set, Flag::Net | Flag::AD));
  EXPECT_FALSE(LogExtension::IsHasFlag(set, Flag::AD));
}
