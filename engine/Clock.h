#pragma once

#include "Reading.h"

#include <chrono>
#include <optional>

namespace tamrivex {

// Fields a reading can be made from: a year the reckoning counts exactly, a
// real month, a day that month has, an hour of the day.
constexpr int MaxClockYear = 5'000'000;
static_assert(ComputeDayNumber(MaxClockYear, 12, 31) > 0); // no overflow: checked when compiled

constexpr bool IsReadableClock(ClockFields c)
{
    if (c.Year < 1 || c.Year > MaxClockYear || c.Month < 1 || c.Month > 12 || c.Hour < 0 ||
        c.Hour > 23 || c.Day < 1)
        return false;
    const int nextMonthStart = c.Month == 12 ? ComputeDayNumber(c.Year + 1, 1, 1)
                                             : ComputeDayNumber(c.Year, c.Month + 1, 1);
    return ComputeDayNumber(c.Year, c.Month, c.Day) < nextMonthStart;
}

static_assert(IsReadableClock({2000, 2, 29, 23}) && !IsReadableClock({1900, 2, 29, 0}));
static_assert(IsReadableClock({1, 1, 1, 0}) && IsReadableClock({9999, 12, 31, 23}));
static_assert(!IsReadableClock({0, 1, 1, 0}) && !IsReadableClock({-1, -1, -1, -1}));
static_assert(!IsReadableClock({2026, 4, 31, 0}) && !IsReadableClock({2026, 1, 1, 24}));

#ifndef _WIN32
// The local date and hour of an instant, as the process's time zone (TZ, or
// the system's setting) shows it, daylight saving included; nothing where the
// C library cannot break the instant down into readable fields.
std::optional<ClockFields> LocalClockFields(std::chrono::sys_seconds instant);
#endif

// One reading of the clock, broken down once, so that fields from two
// different moments can never mix across a midnight or a new year. Nothing
// where the system gives no local time that a reading can be made from.
std::optional<ClockFields> ReadClock();

} // namespace tamrivex
