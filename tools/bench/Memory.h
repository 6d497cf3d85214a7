#pragma once
// The process's resident memory, from /proc/self/status.

namespace bench {

double ResidentMb();
// The peak since the last ResetPeak (or the start).
double PeakMb();
void ResetPeak();

}  // namespace bench
