#include "window/LocalClock.h"

#include "engine/Clock.h"

#include <ctime>

namespace tamrivex {

// Whole seconds in a 64-bit time_t: system_clock's nanosecond count would
// wrap outside 1677..2262. std::chrono has no time zones in the standard
// libraries this builds with, so the C library does the local breakdown.
std::optional<ClockFields> LocalClockFields(std::chrono::sys_seconds instant)
{
    static_assert(sizeof(std::time_t) >= 8, "years beyond 2038 need a 64-bit time_t");
    const std::time_t seconds = instant.time_since_epoch().count();
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return std::nullopt;
    return ClockFieldsOf(local);
}

std::optional<ClockFields> ReadClock()
{
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return std::nullopt;
    return LocalClockFields(std::chrono::sys_seconds(std::chrono::seconds(now.tv_sec)));
}

} // namespace tamrivex
