#pragma once

#include "Reading.h"

#include <ctime>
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

// A local time as the C library breaks it down (years from 1900, months
// from 0), where a reading can be made from it; the year is checked before
// 1900 is added, which could overflow.
constexpr std::optional<ClockFields> ClockFieldsOf(const std::tm& local)
{
    if (local.tm_year > MaxClockYear - 1900)
        return std::nullopt;
    const ClockFields fields{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour};
    return IsReadableClock(fields) ? std::optional(fields) : std::nullopt;
}

} // namespace tamrivex
