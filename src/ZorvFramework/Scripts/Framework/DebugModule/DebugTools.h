#pragma once
// Debug tools beside the logger: a capture of the engine log to a file and to
// the screen, memory figures with alarms, and a statistics label. Nothing in
// the game starts them; a scene or a tester does.
#include <deque>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/UI/Graphics/Text.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

class DebugLogger final : public TMonoSingleton<DebugLogger> {
  KIVRA_COMPONENT(DebugLogger, TMonoSingleton<DebugLogger>, m_DumpPath, m_Dump2File, m_Dump2Screen, m_ScreenText)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/DebugLogger";
  static constexpr int MAX_DUMP_STACK_LINE = 6;

  std::string m_DumpPath;
  bool m_Dump2File = true;
  bool m_Dump2Screen = true;
  // Where the screen lines are shown, in red, when set.
  Kivra::Ref<Kivra::Text> m_ScreenText;

  void InitDebuggerLog(std::string dumpPath, bool dump2File, bool dump2Screen);
  static void DumpStack();
  static void SaveLog(const std::vector<std::string>& objects);
  void Update() override;
  void OnDestroy() override;

  const std::string& outPath() const { return m_Outpath; }
  static const std::vector<std::string>& screenLines() { return Lines(); }
  size_t waitingLines() const { return m_WriteTxt.size(); }

 private:
  void OnLogMessage(Kivra::LogLevel level, std::string_view text);
  static std::vector<std::string>& Lines();
  std::string m_Outpath;
  std::vector<std::string> m_WriteTxt;
  int m_Hook = 0;
};

// The process's memory in MB, for the screen and the alarms.
struct MemoryFigures {
  float reserved = 0;   // resident
  float allocated = 0;  // handed out by the allocator
  float heapSize = 0;   // the allocator's arenas
  float heapUsed = 0;   // in use in them
  static MemoryFigures Read();
};

class MemoryMgr final : public TMonoSingleton<MemoryMgr> {
  KIVRA_COMPONENT(MemoryMgr, TMonoSingleton<MemoryMgr>, m_DisplayOnGUI, m_MaxMemoryUse, m_MaxHeapMemoryUse,
                  m_ScreenText)
 public:
  static constexpr const char* kSingletonPath = "[App]/MemoryMgr";
  bool m_DisplayOnGUI = true;
  // Where the three lines are shown, when set.
  Kivra::Ref<Kivra::Text> m_ScreenText;
  int32_t m_MaxMemoryUse = 170;     // MB
  int32_t m_MaxHeapMemoryUse = 50;  // MB
  static inline bool s_isFreeMemory = false, s_isFreeMemory2 = false;
  static inline bool s_isFreeHeapMemory = false, s_isFreeHeapMemory2 = false;

  void Init();
  // The screen's lines; the alarms are checked only by MonitorMemorySize.
  void Update() override;
  void MonitorMemorySize() { MonitorMemorySize(MemoryFigures::Read()); }
  void MonitorMemorySize(const MemoryFigures& m);
  // The three lines the screen shows.
  std::vector<std::string> GUILines() const;
  static float ByteToM(double bytes) { return float(bytes / 1048576.0); }
};

// One figure of the running engine, sampled each frame while started; it
// keeps its last `capacity` samples.
class ProfilerRecorder {
 public:
  ProfilerRecorder() = default;
  ProfilerRecorder(std::string stat, size_t capacity) : m_Stat(std::move(stat)), m_Capacity(capacity) {}
  void Start() { m_Running = true; }
  void Dispose() {
    m_Running = false;
    m_Samples.clear();
  }
  void Record(double value);
  bool running() const { return m_Running; }
  const std::string& stat() const { return m_Stat; }
  const std::deque<double>& samples() const { return m_Samples; }

 private:
  std::string m_Stat;
  size_t m_Capacity = 1;
  bool m_Running = false;
  std::deque<double> m_Samples;
};

class PerformanceTool final : public Kivra::Component {
  KIVRA_COMPONENT(PerformanceTool, Kivra::Component, m_Label)
 public:
  Kivra::Ref<Kivra::Text> m_Label;  // shows statsText when set
  std::string statsText;
  // Memory in MB; the main-thread timer is made but never started.
  ProfilerRecorder systemMemoryRecorder, gcMemoryRecorder, mainThreadTimeRecorder, dcTimeRecorder, vcTimeRecorder,
      tcTimeRecorder;

  void OnEnable() override;
  void OnDisable() override;
  // Samples the started recorders.
  void Update() override;
  // The text rebuilt from the recorders and this frame's time.
  void RefreshUI();
  // One frame's figures in; the text rebuilt.
  void RefreshUI(float frameTime, int drawCalls, int vertices, int triangles, const MemoryFigures& memory);
  static double GetRecorderFrameAverage(const ProfilerRecorder& recorder);
  float fps() const { return _lastFps; }

 private:
  int count = 0;
  float deltaTime = 0;
  float _lastFps = 0, _lastDc = 0, _lastVc = 0, _lastTc = 0;
};

}  // namespace ZorvFramework
