// The log capture, the memory alarms and the statistics label.
#include "Engine/Core/Format.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/DebugTools.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace {

using namespace ZorvFramework;
using framework_test::FrameworkFixture;
namespace fs = std::filesystem;

struct DebugToolsTest : FrameworkFixture {};

// Three frames deep; the empty statement after each call keeps it a call.
[[gnu::noinline]] void Third() {
  DebugLogger::DumpStack();
  asm volatile("");
}
[[gnu::noinline]] void Second() {
  Third();
  asm volatile("");
}
[[gnu::noinline]] void First() {
  Second();
  asm volatile("");
}

TEST_F(DebugToolsTest, TheLogGoesToItsFileAndItsScreenLines) {
  DebugLogger* logger = DebugLogger::S();
  ASSERT_NE(logger, nullptr);
  // Planted so that the check below can tell a deleted file from one that was never there.
  framework_test::WriteFile(fs::path(data.path) / "outLog.txt", "an old run\n");
  logger->InitDebuggerLog(data.path, true, true);
  EXPECT_EQ(logger->outPath(), data.path + "/outLog.txt");
  EXPECT_FALSE(fs::exists(logger->outPath())) << "the old file is deleted";
  Kivra::Log::Info("first");
  Kivra::Log::Warning("second");
  // Lines wait in a queue and reach the file when a frame runs, so the file is read only after
  // this step.
  Frames(1);
  const std::string file = framework_test::ReadFile(logger->outPath());
  EXPECT_NE(file.find("first\n"), std::string::npos);
  EXPECT_NE(file.find("second\n"), std::string::npos);
  EXPECT_EQ(logger->waitingLines(), 0u);
  ASSERT_FALSE(DebugLogger::screenLines().empty());
  EXPECT_EQ(DebugLogger::screenLines().back(), "second") << "warnings reach the screen, plain lines do not";
  for (int i = 0; i < 30; ++i) Kivra::Log::Error("e" + std::to_string(i));
  // The screen list is capped at 21 lines and keeps the newest at the back. The 30 errors alone
  // would overflow it.
  EXPECT_EQ(DebugLogger::screenLines().size(), 21u);
  EXPECT_EQ(DebugLogger::screenLines().back(), "e29");

  // With the file off, lines do not pile up for a writer that never comes.
  Frames(1);
  // The frame just before has written the queued errors, so the count of 0 below speaks for this
  // line alone.
  logger->m_Dump2File = false;
  Kivra::Log::Info("unwritten");
  EXPECT_EQ(logger->waitingLines(), 0u);
}

TEST_F(DebugToolsTest, AStackDumpNamesAtMostFiveCallers) {
  First();
  std::vector<std::string> warnings;
  // A dump is three warnings: a header, one text holding all the frames, and a footer. The markup
  // is stripped so that the texts can be compared exactly.
  for (auto& [level, m] : log.lines)
    if (level == Kivra::LogLevel::Warning) warnings.push_back(Kivra::Log::StripMarkup(m));
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], "********** BEGIN STACK **********");
  EXPECT_EQ(warnings[2], "**********  END STACK **********");
  const std::string& frames = warnings[1];
  EXPECT_NE(frames.find("Third()"), std::string::npos);
  EXPECT_LT(frames.find("Third()"), frames.find("Second()")) << "the nearest caller first";
  EXPECT_EQ(frames.find("DumpStack"), std::string::npos) << "its own frame is left out";
  EXPECT_EQ(std::count(frames.begin(), frames.end(), '\n'), 5) << frames;
  // Each line names the file and the line of its call, read from the line
  // tables; a second dump reads the same lines, but for the test's own call.
  const size_t third = frames.find("DebugToolsTests.cpp: anonymous::Third() :[");
  ASSERT_NE(third, std::string::npos) << frames;
  // 42 is the length of the text searched for above, so atoi starts right at the line number. It
  // returns 0 when there are no digits, which is why the value must be above 0.
  EXPECT_GT(std::atoi(frames.c_str() + third + 42), 0) << frames;
  EXPECT_NE(frames.find("DebugToolsTests.cpp: anonymous::Second() :["), std::string::npos) << frames;
  log.lines.clear();
  First();
  ASSERT_GE(log.lines.size(), 2u);
  // Index 1 is the frame text between header and footer; this relies on the log having been
  // cleared just before the second dump.
  const std::string again = Kivra::Log::StripMarkup(log.lines[1].second);
  const size_t body = frames.find("TestBody");
  // Everything ahead of TestBody comes from the same three calls and must match. The TestBody line
  // differs, because First() is called from another place.
  EXPECT_EQ(again.substr(0, body), frames.substr(0, body));
  EXPECT_NE(again, frames) << "the second call is on another line";
}

TEST_F(DebugToolsTest, MemoryAlarmsFireOnceAboveTheirLimitAndRearmBelow) {
  MemoryMgr* mem = MemoryMgr::S();
  // Small limits make the figures easy to follow: the total alarm fires above 100, and the first
  // heap flag is set above 35, which is 70 % of 50.
  mem->m_MaxMemoryUse = 100;
  mem->m_MaxHeapMemoryUse = 50;
  MemoryFigures m;
  m.reserved = 80;
  m.allocated = 120;
  m.heapUsed = 40;
  mem->MonitorMemorySize(m);
  EXPECT_TRUE(MemoryMgr::s_isFreeMemory);
  EXPECT_TRUE(log.Has("总内存超标告警 ！当前总内存使用量： 120M"));
  EXPECT_TRUE(MemoryMgr::s_isFreeHeapMemory) << "40 is above 70 % of 50";
  // 40 is past the 70 % mark but not past the limit of 50 itself, so only the first heap flag is
  // set.
  EXPECT_FALSE(MemoryMgr::s_isFreeHeapMemory2);
  log.Clear();
  // The same figures again: an alarm that has fired stays quiet while the value remains above its
  // limit.
  mem->MonitorMemorySize(m);
  EXPECT_TRUE(log.Errors().empty()) << "latched";
  // 90 is back under 100, so the following 130 counts as a new crossing and logs one more error.
  m.allocated = 90;
  mem->MonitorMemorySize(m);
  m.allocated = 130;
  mem->MonitorMemorySize(m);
  EXPECT_EQ(log.Errors().size(), 1u) << "below the limit re-arms it";
  // Real figures of the running process, so they can only be checked for being above zero.
  const MemoryFigures now = MemoryFigures::Read();
  EXPECT_GT(now.reserved, 0);
#ifndef TERCET_SANITIZE
  // The sanitizers' allocator keeps no malloc statistics.
  EXPECT_GT(now.allocated, 0);
#endif
  EXPECT_EQ(mem->GUILines().size(), 3u);
  auto screen = Kivra::Node::Create("MemoryLines");
  mem->m_ScreenText = screen->AddComponent<Kivra::Text>();
  Frames(1);
  // rfind with position 0 can match only at the start, which makes this a starts-with check.
  EXPECT_EQ(mem->m_ScreenText->text.rfind("Reserved：", 0), 0u) << mem->m_ScreenText->text;
  EXPECT_NE(mem->m_ScreenText->text.find("\nResLoader:"), std::string::npos);
  // Lets go of the text component before the test's node goes away.
  mem->m_ScreenText = {};
  // These flags are static and would stay set for later tests, where a latched alarm would not
  // fire.
  MemoryMgr::s_isFreeMemory = MemoryMgr::s_isFreeMemory2 = false;
  MemoryMgr::s_isFreeHeapMemory = MemoryMgr::s_isFreeHeapMemory2 = false;
}

TEST_F(DebugToolsTest, TheStatisticsLabelMeasuresThirtyFramesBeforeItStartsAgain) {
  auto n = Kivra::Node::Create("Stats");
  auto* tool = n->AddComponent<PerformanceTool>();
  MemoryFigures m;
  m.reserved = 64.7f;
  // One call short of the thirty that make up a measurement, so fps is still 0.
  for (int i = 0; i < 29; ++i) tool->RefreshUI(1.0f / 60, 12, 400, 200, m);
  EXPECT_EQ(tool->fps(), 0);
  // The thirtieth call completes it: 30 frames over 30 / 60 = 0.5 s is 60. Its zero draw count
  // must not replace the 12 seen before.
  tool->RefreshUI(1.0f / 60, 0, 0, 0, m);
  EXPECT_NEAR(tool->fps(), 60, 0.01f) << "the sum is divided before it is zeroed";
  EXPECT_NE(tool->statsText.find("FPS: 60.0\n"), std::string::npos) << tool->statsText;
  EXPECT_NE(tool->statsText.find("Draw Calls: 12.0\n"), std::string::npos) << "the last non-zero count stays";
  // 64.7 is cut to 64, not rounded to 65.
  EXPECT_NE(tool->statsText.find("System Memory: 64 MB"), std::string::npos);
  // Frames of 0.1 s mean about 10 a second, low enough to be shown in red, as is a count of 150
  // draw calls.
  for (int i = 0; i < 29; ++i) tool->RefreshUI(0.1f, 150, 1, 1, m);
  EXPECT_NE(tool->statsText.find("FPS: <color=red>"), std::string::npos) << tool->statsText;
  EXPECT_NE(tool->statsText.find("Draw Calls: <color=red>150.0</color>"), std::string::npos);
}

TEST_F(DebugToolsTest, TheStatisticsRecordersKeepOneSampleWhileEnabled) {
  auto n = Kivra::Node::Create("Stats");
  auto* tool = n->AddComponent<PerformanceTool>();
  // An empty recorder averages to 0 instead of dividing by no samples.
  EXPECT_EQ(PerformanceTool::GetRecorderFrameAverage(tool->systemMemoryRecorder), 0) << "no sample yet";
  Frames(3);
  EXPECT_EQ(tool->systemMemoryRecorder.stat(), "System Used Memory");
  ASSERT_EQ(tool->systemMemoryRecorder.samples().size(), 1u) << "one sample, the last";
  EXPECT_GT(PerformanceTool::GetRecorderFrameAverage(tool->systemMemoryRecorder), 0);
#ifndef TERCET_SANITIZE
  // The sanitizers' allocator keeps no malloc statistics.
  EXPECT_GT(PerformanceTool::GetRecorderFrameAverage(tool->gcMemoryRecorder), 0);
#endif
  EXPECT_FALSE(tool->mainThreadTimeRecorder.running()) << "never started";
  tool->RefreshUI();
  // The label shows whole megabytes, so the expected value is cut to an integer in the same way.
  const auto shown = int64_t(PerformanceTool::GetRecorderFrameAverage(tool->systemMemoryRecorder));
  EXPECT_NE(tool->statsText.find(Kivra::Format("System Memory: {0} MB", shown)), std::string::npos) << tool->statsText;

  ProfilerRecorder pair("Pair", 2);
  pair.Start();
  // The recorder holds two samples, so the third pushes out the 1 and the mean is (4 + 8) / 2 = 6.
  for (double v : {1.0, 4.0, 8.0}) pair.Record(v);
  EXPECT_EQ(PerformanceTool::GetRecorderFrameAverage(pair), 6) << "the mean of the two kept";

  tool->SetEnabled(false);
  EXPECT_TRUE(tool->systemMemoryRecorder.samples().empty()) << "disposed";
  // A frame after disabling shows that the recorders have stopped, not merely been emptied.
  Frames(1);
  EXPECT_TRUE(tool->systemMemoryRecorder.samples().empty());
}

}  // namespace
