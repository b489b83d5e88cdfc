#pragma once

// The reading of one moment: from clock fields to the two texts.

#include "Calendar.h"
#include "ReadingTable.h"
#include "ReadingTexts.h"

#include <string_view>

namespace tamrivex {

struct ClockFields {
    int Year;  // >= 1
    int Month; // 1..12
    int Day;   // 1..31
    int Hour;  // 0..23
    friend constexpr bool operator==(ClockFields, ClockFields) = default;
};

struct Reading {
    int VerdictIndex;   // 1..7
    int AttributeIndex; // 1..10
    std::u8string_view VerdictText;
    std::u8string_view AttributeText;
};

constexpr Reading ComputeReading(ClockFields clock)
{
    int dayStem = ComputeDayStem(ComputeDayNumber(clock.Year, clock.Month, clock.Day));
    int hourStem = ComputeHourStem(dayStem, clock.Hour);
    ReadingEntry entry = LookupReading(dayStem, hourStem);
    return {entry.VerdictIndex, entry.AttributeIndex, VerdictText(entry.VerdictIndex),
            AttributeText(entry.AttributeIndex)};
}

// 14:20 on 5 February 2007: stems 7 and 10, the best verdict and the tenth attribute.
static_assert(ComputeReading({2007, 2, 5, 14}).VerdictIndex == 1);
static_assert(ComputeReading({2007, 2, 5, 14}).AttributeText.starts_with(u8"数字は１０、５。"));
static_assert(ComputeReading({2000, 1, 1, 0}).VerdictText.starts_with(u8"大凶です。"));

} // namespace tamrivex
