#pragma once
// The process's resident memory, from /proc/self/status.
#include <string>

namespace bench {

double ResidentMb();
// The peak since the last ResetPeak (or the start).
double PeakMb();
// Resident memory by kind: anonymous (the heap, a software driver's
// textures), with what the allocator holds in live and in free blocks, and
// mapped files (code, fonts).
std::string ResidentParts();
void ResetPeak();

}  // namespace bench
