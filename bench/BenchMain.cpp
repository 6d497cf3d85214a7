// The one main of the bench executable; each bench file only registers.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
