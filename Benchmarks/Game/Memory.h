#pragma once

#include <cstddef>

namespace Tavrin::Benchmarks::Memory {

// How often `operator new` has been called in this program.
std::size_t Allocations();
// What the process has in memory now, and the most that it has ever had.
double ResidentMegabytes();
double PeakMegabytes();

} // namespace Tavrin::Benchmarks::Memory
