#pragma once
// Counts operator new calls made on the thread that turns counting on, so
// workers' loads don't land in a main-thread figure.
#include <cstdint>
#include <cstdio>

namespace bench {

void CountAllocations(bool on);
int64_t Allocations();

// While on, each counted allocation also keeps its call stack, tagged with
// the frame set last; the report groups them by where they were made. The
// records live in memory taken with malloc, so tracing adds no count.
void TraceAllocations(bool on);
void SetTraceFrame(int frame);
// Every traced stack over `frames` frames, most made first, then those of
// the frame with the most and of a median one.
void PrintAllocationTrace(std::FILE* out, int frames);

}  // namespace bench
