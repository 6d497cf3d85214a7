/*
 * Holds the current channel mask in one atomic and passes a message to the engine's logger when
 * its channel shares a bit with that mask. The info, warning and error calls differ in the engine
 * level they write at, and the coloured variant wraps its text in a tag before handing it on. The
 * timer at the end reports through the same path.
 */
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"

namespace ZorvFramework {

namespace {
// 7 is 1 + 2 + 4. The atomic lets one thread change the mask while others test it; relaxed order
// is enough because no other data is published with it.
std::atomic<int32_t> g_flags{7};
}

Log::LogFlag Log::CurLogFlag() { return LogFlag(g_flags.load(std::memory_order_relaxed)); }
void Log::SetCurLogFlag(LogFlag flags) { g_flags.store(int32_t(flags), std::memory_order_relaxed); }

// An exact match wins, so a single channel, None or ALL gives its own name. Otherwise the set bits
// are listed, and a value with no named bit comes out as its number: 131072 gives "131072".
std::string Log::FlagNames(LogFlag flags) {
  if (auto name = Kivra::EnumName(flags); !name.empty()) return std::string(name);
  std::string out;
  for (auto& e : Kivra::EnumEntries<LogFlag>()) {
    // ALL shares a bit with every non-empty set of channels, so without this skip it would be
    // listed beside them.
    if (e.value == LogFlag::None || e.value == LogFlag::ALL) continue;
    if ((int32_t(flags) & int32_t(e.value)) == 0) continue;
    if (!out.empty()) out += ", ";
    out += e.name;
  }
  return out.empty() ? std::to_string(int32_t(flags)) : out;
}

void Log::i(std::string_view msg, LogFlag flag) {
  if (Enabled(flag)) Kivra::Log::Info(msg);
}
void Log::w(std::string_view msg, LogFlag flag) {
  if (Enabled(flag)) Kivra::Log::Warning(msg);
}
void Log::e(std::string_view msg, LogFlag flag) {
  if (Enabled(flag)) Kivra::Log::Error(msg);
}
void Log::e(const std::exception& ex, LogFlag flag) {
  if (Enabled(flag)) Kivra::Log::Write(Kivra::LogLevel::Exception, ex.what());
}
void Log::log(std::string_view msg, LogFlag flag) { i(msg, flag); }
void Log::log(std::string_view msg, Kivra::Color color, LogFlag flag) {
  if (Enabled(flag)) Kivra::Log::Info(AddColor(msg, color));
}
void Log::logError(std::string_view msg, LogFlag flag) {
  if (Enabled(flag)) Kivra::Log::Error(msg);
}
// Ignores the mask, so the line goes out whatever channels are on.
void Log::logShow(std::string_view msg) { Kivra::Log::Info(msg); }

std::string Log::AddColor(std::string_view msg, Kivra::Color c) {
  // Clamping keeps a component within two hex digits: 0.5 becomes 127.5, rounds to 128 and prints
  // as 80, while 1.7 prints as FF.
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", byte(c.r), byte(c.g), byte(c.b), msg);
}

void TimeDebugger::StartRecord() { m_StartTime = Kivra::Clock::Current().WallNowMs(); }

void TimeDebugger::ShowCostTime(std::string_view tag) const {
  // The start is left as it was, so several calls after one StartRecord give running totals; 1500
  // ms shows as 1.5.
  double seconds = double(Kivra::Clock::Current().WallNowMs() - m_StartTime) / 1000.0;
  Log::Log_Game(fmt::format("{} cost:{}", tag, seconds));
}

}  // namespace ZorvFramework
