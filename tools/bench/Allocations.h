#pragma once
// Counts operator new calls made on the thread that turns counting on, so
// workers' loads don't land in a main-thread figure.
#include <cstdint>

namespace bench {

void CountAllocations(bool on);
int64_t Allocations();

}  // namespace bench
