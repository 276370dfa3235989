#include "ProcessTimes.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace ProcessTimes {

#if defined(_WIN32)
std::uint64_t cpuMicroseconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME& t) { return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / 10; // in units of 100 ns
}
#elif defined(__unix__) || defined(__APPLE__)
std::uint64_t cpuMicroseconds() {
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto micro = [](const timeval& t) { return std::uint64_t(t.tv_sec) * 1000000u + std::uint64_t(t.tv_usec); };
    return micro(usage.ru_utime) + micro(usage.ru_stime);
}
#else
std::uint64_t cpuMicroseconds() {
    return 0;
}
#endif
} // namespace ProcessTimes
