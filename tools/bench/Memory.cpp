/*
 * Each call reads the kernel's figures for this process afresh and returns megabytes, keeping no
 * state between calls.
 */
#include "Memory.h"

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {
namespace {
// stod skips the padding and stops at the unit, so "VmRSS:  2048 kB" gives 2048; an absent key
// gives 0.
double StatusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(key)) return std::stod(line.substr(key.size()));
  return 0;
}
}  // namespace

double ResidentMb() { return StatusKb("VmRSS:") / 1024; }
double PeakMb() { return StatusKb("VmHWM:") / 1024; }
std::string ResidentParts() {
  char text[160];
  const struct mallinfo2 m = mallinfo2();
  // Directly mapped blocks (hblkhd) are not in uordblks, so both are summed; mallinfo2 counts
  // bytes, the status lines kB.
  std::snprintf(text, sizeof text, "anonymous %.1f (in use %.1f, free %.1f), files %.1f", StatusKb("RssAnon:") / 1024,
                double(m.uordblks + m.hblkhd) / (1 << 20), double(m.fordblks) / (1 << 20), StatusKb("RssFile:") / 1024);
  return text;
}
void ResetPeak() {
  // "5" resets the high-water mark to the present size.
  std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace bench
