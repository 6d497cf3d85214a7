#pragma once
// Global switches of the input tools, and debug counters of level reports.
#include <string>

#include "Engine/Core/OrderedMap.h"

namespace ZorvFramework {

class GlobalVar {
 public:
  static constexpr float GridShowSecond = 0.2f;
  // Despite the name, true means the back-key tracker is on.
  static inline bool KeycodeTrackerLock = true;
  using Counts = Kivra::OrderedMap<std::string, Kivra::OrderedMap<int, int>>;
  static inline Counts ReportStartDebugMap;
  static inline Counts ReportEndWinDebugMap;
  static inline Counts ReportEndLoseDebugMap;

  static void AddReportStartDebug(const std::string& key, int level) { ++ReportStartDebugMap[key][level]; }
  static void AddReportEndWinDebug(const std::string& key, int level) { ++ReportEndWinDebugMap[key][level]; }
  static void AddReportEndLoseDebug(const std::string& key, int level) { ++ReportEndLoseDebugMap[key][level]; }
};

}  // namespace ZorvFramework
