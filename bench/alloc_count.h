// Counts the heap allocations made through operator new in the benchmark binary.
#pragma once

#include <cstdint>

uint64_t AllocationsSoFar();
