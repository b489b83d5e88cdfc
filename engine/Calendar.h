#pragma once

// Day counting and the ten-stem cycle. Every division here rounds toward
// negative infinity, so remainders are never negative.

#include <array>

namespace tamrivex {

// For a positive divisor b: C++ division truncates, so step down when the
// remainder is negative.
constexpr int FloorDiv(int a, int b) { return a / b - (a % b < 0); }

constexpr int FloorMod(int a, int b) { return a - b * FloorDiv(a, b); }

// Days of a common year before the first of each month; MonthOffsets[Month - 1].
constexpr std::array<int, 12> MonthOffsets{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Gregorian rule: every fourth year, except centuries, except every fourth century.
constexpr int LeapFlag(int year)
{
    return (FloorMod(year, 4) == 0) - (FloorMod(year, 100) == 0) + (FloorMod(year, 400) == 0);
}

// Proleptic Gregorian ordinal: 1 January of year 1 is day 1.
constexpr int ComputeDayNumber(int year, int month, int day)
{
    int y = year - 1;
    int daysBeforeYear = 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
    return daysBeforeYear + MonthOffsets[month - 1] + day + (LeapFlag(year) & (month > 2));
}

// 6 January of year 1 starts the cycle at stem 1.
constexpr int ComputeDayStem(int dayNumber) { return FloorMod(dayNumber - 6, 10) + 1; }

// Twelve two-hour periods per day walk on through the cycle of ten from a
// start that depends on the day's stem.
constexpr int ComputeHourStem(int dayStem, int hour)
{
    int h0 = 2 * (dayStem - 1) + 1 + FloorDiv(hour, 2);
    return h0 - 10 * FloorDiv(h0 - 1, 10);
}

static_assert(FloorDiv(-5, 10) == -1 && FloorMod(-5, 10) == 5 && FloorDiv(-10, 10) == -1);
static_assert(FloorDiv(9, 10) == 0 && FloorMod(19, 10) == 9 && FloorDiv(-11, 10) == -2);
static_assert(LeapFlag(2000) == 1 && LeapFlag(2004) == 1);
static_assert(LeapFlag(1900) == 0 && LeapFlag(2100) == 0 && LeapFlag(2007) == 0);
static_assert(ComputeDayNumber(1, 1, 1) == 1 && ComputeDayStem(1) == 6);
static_assert(ComputeDayStem(ComputeDayNumber(1, 1, 6)) == 1);
static_assert(ComputeDayNumber(2000, 1, 1) == 730120 && ComputeDayStem(730120) == 5);
static_assert(ComputeDayNumber(1900, 1, 1) == 693596 && ComputeDayStem(693596) == 1);
static_assert(ComputeDayNumber(2007, 2, 5) == 732712 && ComputeDayStem(732712) == 7);
static_assert(ComputeDayNumber(9999, 12, 31) == 3652059);
static_assert(ComputeHourStem(5, 0) == 9 && ComputeHourStem(5, 23) == 10);
static_assert(ComputeHourStem(1, 12) == 7 && ComputeHourStem(7, 14) == 10);
static_assert(ComputeHourStem(10, 23) == 10);

} // namespace tamrivex
