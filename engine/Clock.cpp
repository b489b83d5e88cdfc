#include "Clock.h"

#include <ctime>

namespace tamrivex {

// std::chrono has no time zones in the standard libraries this builds with,
// so the C library's reentrant breakdown does the local-time work.
ClockFields LocalClockFields(std::chrono::system_clock::time_point instant)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour};
}

ClockFields ReadClock() { return LocalClockFields(std::chrono::system_clock::now()); }

} // namespace tamrivex
