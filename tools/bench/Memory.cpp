#include "Memory.h"

#include <fstream>
#include <string>

namespace bench {
namespace {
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
void ResetPeak() {
  // "5" resets the high-water mark to the present size.
  std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace bench
