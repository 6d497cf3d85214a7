/*
 * Captures log lines for a file and the screen, measures process memory against limits, and builds
 * a text of frame statistics. Log lines enter through an engine hook, which only queues them;
 * DebugLogger::Update later writes the file and fills the label. MemoryMgr and PerformanceTool
 * share MemoryFigures::Read as their source of numbers. PerformanceTool samples in Update, but its
 * text changes only when RefreshUI is called.
 */
#include "ZorvFramework/Scripts/Framework/DebugModule/DebugTools.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Renderer.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetBundleRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Tools/Helpers/Helper.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(DebugLogger)
KIVRA_REGISTER_COMPONENT(MemoryMgr)
KIVRA_REGISTER_COMPONENT(PerformanceTool)

// ---- log capture --------------------------------------------------------------

namespace {
// The screen's lines belong to the running engine.
class DebugScreenLines final : public TSingleton<DebugScreenLines> {
 public:
  std::vector<std::string> lines;
};
}  // namespace

std::vector<std::string>& DebugLogger::Lines() { return DebugScreenLines::S().lines; }

void DebugLogger::InitDebuggerLog(std::string dumpPath, bool dump2File, bool dump2Screen) {
  Log::i("Init[DebugLogger]");
  m_DumpPath = std::move(dumpPath);
  m_Dump2File = dump2File;
  m_Dump2Screen = dump2Screen;
  if (m_DumpPath.empty()) m_DumpPath = PathHelper::persistentDataPath();
  m_Outpath = m_DumpPath + "/outLog.txt";
  Log::i("日志记录文件：" + m_Outpath);
  // Each init with the file on starts an empty log. The error code overload keeps a missing file
  // from throwing.
  if (m_Dump2File) {
    std::error_code ec;
    std::filesystem::remove(m_Outpath, ec);
  }
  // The hook id doubles as the registered flag: a second init adds no second hook, which would
  // capture each line twice.
  if ((m_Dump2File || m_Dump2Screen) && m_Hook == 0) {
    Kivra::Ref<DebugLogger> self(this);
    m_Hook = Kivra::Log::AddHook([self](Kivra::LogLevel level, std::string_view text) {
      if (self) self->OnLogMessage(level, text);
    });
  }
}

void DebugLogger::OnLogMessage(Kivra::LogLevel level, std::string_view text) {
  // With the file off nothing would ever take the line.
  if (m_Dump2File) m_WriteTxt.emplace_back(text);
  // The file takes lines of every level, the screen list only these three.
  if (level == Kivra::LogLevel::Error || level == Kivra::LogLevel::Warning || level == Kivra::LogLevel::Exception)
    SaveLog({std::string(text)});
}

void DebugLogger::SaveLog(const std::vector<std::string>& objects) {
  std::string text;
  for (auto& o : objects) text += (text.empty() ? "" : ", ") + o;
  auto& lines = Lines();
  // The test comes before the push, so the list levels off at 21 lines: at 21 the oldest goes and
  // the new one takes its place.
  if (lines.size() > 20) lines.erase(lines.begin());
  lines.push_back(std::move(text));
}

void DebugLogger::Update() {
  if (m_Dump2File && !m_WriteTxt.empty()) {
    // Written lines are erased from the queue inside the loop, so the loop walks a copy to keep
    // its iterators valid.
    const std::vector<std::string> copy = m_WriteTxt;
    for (const auto& line : copy) {
      std::ofstream out(m_Outpath, std::ios::app | std::ios::binary);
      out << line << '\n';
      // Closing flushes the buffer, so a write error shows in the stream state only after this;
      // testing earlier could drop a line that never reached the disk.
      out.close();
      // A line that could not be written waits for the next frame.
      if (!out) break;
      // The search is by value, yet the first match is the line just written, because the lines
      // before it are already gone. Repeated lines therefore leave the queue one per write.
      if (auto it = std::find(m_WriteTxt.begin(), m_WriteTxt.end(), line); it != m_WriteTxt.end()) m_WriteTxt.erase(it);
    }
  }
  if (m_Dump2Screen && m_ScreenText) {
    std::string shown;
    for (auto& l : Lines()) shown += (shown.empty() ? "" : "\n") + l;
    m_ScreenText->color = {1, 0, 0, 1};
    m_ScreenText->text = shown;
  }
}

void DebugLogger::OnDestroy() {
  if (m_Hook) Kivra::Log::RemoveHook(m_Hook);
  // Zero again means no hook, so a later init can register one.
  m_Hook = 0;
}

void DebugLogger::DumpStack() {
  std::string text;
  // Frame 0 is this function; the next five are its callers.
  std::vector<Helper::CallerFrame> frames = Helper::GetCallerFrames(MAX_DUMP_STACK_LINE);
  if (!frames.empty()) frames.erase(frames.begin());
  for (const auto& f : frames) text += Kivra::Format("{0}: {1}() :[{2}]\n", f.file, f.method, f.line);
  if (text.empty()) return;
  Log::w("********** BEGIN STACK **********");
  Log::w(text);
  Log::w("**********  END STACK **********");
}

// ---- memory -------------------------------------------------------------------

MemoryFigures MemoryFigures::Read() {
  MemoryFigures m;
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    // The second field of statm is the resident page count. If the file can't be opened or parsed,
    // the figure stays 0.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  // Pages become MB by way of the page size: 25600 pages of 4096 bytes give 100 MB.
  m.reserved = MemoryMgr::ByteToM(double(resident) * double(sysconf(_SC_PAGESIZE)));
  // hblkhd counts blocks the allocator mapped separately, outside its arenas. It is part of
  // allocated and heapSize but not of heapUsed, so a very large buffer can raise the first two and
  // leave heapUsed unchanged.
  const struct mallinfo2 mi = mallinfo2();
  m.allocated = MemoryMgr::ByteToM(double(mi.uordblks + mi.hblkhd));
  m.heapSize = MemoryMgr::ByteToM(double(mi.arena + mi.hblkhd));
  m.heapUsed = MemoryMgr::ByteToM(double(mi.uordblks));
  return m;
}

void MemoryMgr::Init() { Log::i("InitMrmoryMgr"); }

void MemoryMgr::Update() {
  // Returning here also spares reading the figures when there is nowhere to show them.
  if (!m_DisplayOnGUI || !m_ScreenText) return;
  std::string shown;
  for (auto& l : GUILines()) shown += (shown.empty() ? "" : "\n") + l;
  m_ScreenText->text = shown;
}

void MemoryMgr::MonitorMemorySize(const MemoryFigures& m) {
  const float total = float(m_MaxMemoryUse), heap = float(m_MaxHeapMemoryUse);
  // This flag follows the reading on each call, with no memory of earlier ones: at the default 170
  // MB it is set above about 119 MB.
  s_isFreeMemory = m.reserved > 0.7f * total;
  // The alarm names total allocated, so it tests total allocated.
  if (m.allocated > total) {
    // The second flag is a latch, so the error is logged once per crossing and re-armed when usage
    // is back at or under the limit. With a limit of 170, readings of 171, 175, 160 and 172 log
    // twice.
    if (!s_isFreeMemory2) {
      s_isFreeMemory2 = true;
      Kivra::Log::Error("总内存超标告警 ！当前总内存使用量： " + Kivra::Format("{0}", m.allocated) + "M");
    }
  } else {
    s_isFreeMemory2 = false;
  }
  s_isFreeHeapMemory = m.heapUsed > 0.7f * heap;
  // Same latch as above with its own flag, so a heap alarm and a total alarm don't silence each
  // other.
  if (m.heapUsed > heap) {
    if (!s_isFreeHeapMemory2) {
      s_isFreeHeapMemory2 = true;
      Kivra::Log::Error("堆内存超标告警 ！当前堆内存使用量： " + Kivra::Format("{0}", m.heapUsed) + "M");
    }
  } else {
    s_isFreeHeapMemory2 = false;
  }
}

std::vector<std::string> MemoryMgr::GUILines() const {
  const MemoryFigures m = MemoryFigures::Read();
  ResMgr* res = ResMgr::S();
  return {Kivra::Format("Reserved：{0}M, TotalAllocated:{1}M", m.reserved, m.allocated),
          Kivra::Format("Heap：{0}M, HeadUsed:{1}M", m.heapSize, m.heapUsed),
          Kivra::Format("ResLoader:{0}, Res:{1}, AB:{2}", ResLoader::activeResLoaderCount(),
                        res ? res->totalResCount() : 0, AssetBundleRes::s_ActiveCount)};
}

// ---- statistics label ---------------------------------------------------------

void ProfilerRecorder::Record(double value) {
  if (!m_Running) return;
  // The sample is added before trimming, so the newest survives; with a capacity of 1 each sample
  // replaces the last.
  m_Samples.push_back(value);
  while (m_Samples.size() > m_Capacity) m_Samples.pop_front();
}

void PerformanceTool::OnEnable() {
  // Only the rate window restarts here. The last shown figures are kept, so they reappear after
  // re-enabling until new ones arrive.
  count = 0;
  deltaTime = 0;
  systemMemoryRecorder = ProfilerRecorder("System Used Memory", 1);
  gcMemoryRecorder = ProfilerRecorder("GC Reserved Memory", 1);
  mainThreadTimeRecorder = ProfilerRecorder("Main Thread", 1);
  dcTimeRecorder = ProfilerRecorder("Draw Calls Count", 1);
  vcTimeRecorder = ProfilerRecorder("Vertices Count", 1);
  tcTimeRecorder = ProfilerRecorder("Triangles Count", 1);
  // Starting has to follow the assignments above, since a newly built recorder is not running and
  // would ignore its samples.
  for (ProfilerRecorder* r :
       {&systemMemoryRecorder, &gcMemoryRecorder, &dcTimeRecorder, &vcTimeRecorder, &tcTimeRecorder})
    r->Start();
}

void PerformanceTool::OnDisable() {
  for (ProfilerRecorder* r : {&systemMemoryRecorder, &gcMemoryRecorder, &mainThreadTimeRecorder, &dcTimeRecorder,
                              &vcTimeRecorder, &tcTimeRecorder})
    r->Dispose();
}

void PerformanceTool::Update() {
  const MemoryFigures m = MemoryFigures::Read();
  systemMemoryRecorder.Record(m.reserved);
  gcMemoryRecorder.Record(m.heapSize);
  // Without a current renderer the memory figures are still sampled and the drawing recorders keep
  // their previous sample.
  if (const Kivra::Renderer* renderer = Kivra::Renderer::Current()) {
    const Kivra::FrameStats& stats = renderer->stats();
    dcTimeRecorder.Record(stats.drawCalls);
    vcTimeRecorder.Record(stats.vertices);
    tcTimeRecorder.Record(stats.triangles);
  }
}

double PerformanceTool::GetRecorderFrameAverage(const ProfilerRecorder& recorder) {
  const auto& samples = recorder.samples();
  // An unstarted or disposed recorder has no samples; returning 0 avoids dividing zero by zero.
  if (samples.empty()) return 0;
  double sum = 0;
  for (double v : samples) sum += v;
  return sum / double(samples.size());
}

void PerformanceTool::RefreshUI() {
  // Only the two fields the text prints are filled; allocated and heapUsed stay 0.
  MemoryFigures m;
  m.reserved = float(GetRecorderFrameAverage(systemMemoryRecorder));
  m.heapSize = float(GetRecorderFrameAverage(gcMemoryRecorder));
  RefreshUI(Kivra::Clock::Current().unscaledDeltaTime(), int(GetRecorderFrameAverage(dcTimeRecorder)),
            int(GetRecorderFrameAverage(vcTimeRecorder)), int(GetRecorderFrameAverage(tcTimeRecorder)), m);
}

void PerformanceTool::RefreshUI(float frameTime, int drawCalls, int vertices, int triangles,
                                const MemoryFigures& memory) {
  // This counts calls, not engine frames, so the rate is right only when the method runs once per
  // frame.
  ++count;
  deltaTime += frameTime;
  if (count % 30 == 0) {
    // The rate of the last 30 frames, taken before the sum starts again.
    if (deltaTime > 0) _lastFps = 30.0f / deltaTime;
    count = 1;
    deltaTime = 0;
  }
  // Zero is taken as no reading, so the label keeps the last nonzero figure instead of flickering
  // to 0.
  if (drawCalls != 0) _lastDc = float(drawCalls);
  if (vertices != 0) _lastVc = float(vertices);
  if (triangles != 0) _lastTc = float(triangles);
  std::string s;
  // The rate starts at 0, so the label is red until the first window completes. Exactly 20 is
  // shown plain, as are exactly 100 draw calls below.
  s += _lastFps < 20 ? Kivra::Format("FPS: <color=red>{0:F1}</color>\n", _lastFps)
                     : Kivra::Format("FPS: {0:F1}\n", _lastFps);
  s += _lastDc > 100 ? Kivra::Format("Draw Calls: <color=red>{0:F1}</color>\n", _lastDc)
                     : Kivra::Format("Draw Calls: {0:F1}\n", _lastDc);
  s += Kivra::Format("Vertices: {0}\n", int64_t(_lastVc));
  s += Kivra::Format("Triangles: {0}\n", int64_t(_lastTc));
  // The cast drops the fraction: 119.8 MB is shown as 119.
  s += Kivra::Format("GC Memory: {0} MB\n", int64_t(memory.heapSize));
  s += Kivra::Format("System Memory: {0} MB", int64_t(memory.reserved));
  // The text is stored even without a label, so it can be read from the field.
  statsText = std::move(s);
  if (m_Label) m_Label->text = statsText;
}

}  // namespace ZorvFramework
