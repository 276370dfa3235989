#pragma once

#include <cstdint>

// What the operating system says about the processor time of this process.
namespace ProcessTimes {
// User and system time spent by this process so far, in microseconds; 0 when the system does not say.
std::uint64_t cpuMicroseconds();
} // namespace ProcessTimes
