#include "Clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace tamrivex {

#ifdef _WIN32

// Windows' own local time, from its own time-zone settings, valid for years
// 1601 to 30827: the C library's breakdown covers only 1970 to 3000.
std::optional<ClockFields> ReadClock()
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    const ClockFields fields{local.wYear, local.wMonth, local.wDay, local.wHour};
    return IsReadableClock(fields) ? std::optional(fields) : std::nullopt;
}

#else

// Whole seconds in a 64-bit time_t: system_clock's nanosecond count would
// wrap outside 1677..2262. std::chrono has no time zones in the standard
// libraries this builds with, so the C library does the local breakdown.
std::optional<ClockFields> LocalClockFields(std::chrono::sys_seconds instant)
{
    static_assert(sizeof(std::time_t) >= 8, "years beyond 2038 need a 64-bit time_t");
    const std::time_t seconds = instant.time_since_epoch().count();
    std::tm local{};
    if (!localtime_r(&seconds, &local) || local.tm_year > MaxClockYear - 1900)
        return std::nullopt;
    const ClockFields fields{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour};
    return IsReadableClock(fields) ? std::optional(fields) : std::nullopt;
}

std::optional<ClockFields> ReadClock()
{
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return std::nullopt;
    return LocalClockFields(std::chrono::sys_seconds(std::chrono::seconds(now.tv_sec)));
}

#endif

} // namespace tamrivex
