#include "window/LocalClock.h"

#include "engine/Clock.h"

#include <windows.h>

namespace tamrivex {

// Windows' own local time, from its own time-zone settings, valid for years
// 1601 to 30827: the C library's breakdown covers only 1970 to 3000.
std::optional<ClockFields> ReadClock()
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    const ClockFields fields{local.wYear, local.wMonth, local.wDay, local.wHour};
    return IsReadableClock(fields) ? std::optional(fields) : std::nullopt;
}

} // namespace tamrivex
