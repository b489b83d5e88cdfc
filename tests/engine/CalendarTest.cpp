#include "engine/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono;
using namespace tamrivex;

namespace {

constexpr sys_days FirstDay = year{1} / January / 1;
constexpr sys_days LastDay = year{9999} / December / 31;
constexpr int LastDayNumber = (LastDay - FirstDay).count() + 1;

} // namespace

// std::chrono's civil calendar is the oracle for the whole supported range.
TEST(Calendar, DayNumberAgreesWithChronoForEveryDate)
{
    for (sys_days day = FirstDay; day <= LastDay; day += days{1}) {
        year_month_day date{day};
        int expected = (day - FirstDay).count() + 1;
        int actual = ComputeDayNumber(int(date.year()), int(unsigned(date.month())),
                                      int(unsigned(date.day())));
        if (actual != expected) {
            FAIL() << int(date.year()) << '-' << unsigned(date.month()) << '-'
                   << unsigned(date.day()) << ": got " << actual << ", want " << expected;
        }
    }
    EXPECT_EQ(LastDayNumber, 3652059);
}

// Day 6 (6 January of year 1) starts the cycle, and every day moves it on by one.
TEST(Calendar, DayStemStepsOncePerDayFromItsEpoch)
{
    ASSERT_EQ(ComputeDayStem(6), 1);
    for (int n = 1; n < LastDayNumber; ++n) {
        int stem = ComputeDayStem(n);
        int next = ComputeDayStem(n + 1);
        if (stem < 1 || stem > 10 || next != stem % 10 + 1) {
            FAIL() << "day " << n << ": stem " << stem << ", next " << next;
        }
    }
}

TEST(Calendar, HourStemWalksTwoHourPeriods)
{
    // Stem of the first period (hours 0 and 1) for day stems 1..10.
    constexpr int firstPeriodStems[] = {1, 3, 5, 7, 9, 1, 3, 5, 7, 9};
    for (int dayStem = 1; dayStem <= 10; ++dayStem) {
        SCOPED_TRACE(dayStem);
        EXPECT_EQ(ComputeHourStem(dayStem, 0), firstPeriodStems[dayStem - 1]);
        for (int hour = 0; hour < 24; hour += 2) {
            int stem = ComputeHourStem(dayStem, hour);
            EXPECT_TRUE(stem >= 1 && stem <= 10) << hour;
            EXPECT_EQ(ComputeHourStem(dayStem, hour + 1), stem) << hour;
            if (hour + 2 < 24) {
                EXPECT_EQ(ComputeHourStem(dayStem, hour + 2), stem % 10 + 1) << hour;
            }
        }
        // Twelve periods through a cycle of ten: hours 20..23 repeat hours 0..3.
        for (int hour = 20; hour < 24; ++hour)
            EXPECT_EQ(ComputeHourStem(dayStem, hour), ComputeHourStem(dayStem, hour - 20)) << hour;
    }
}

// The periods form one unbroken cycle: midnight moves the stem on by one like any other period.
TEST(Calendar, HourStemCycleRunsOnAcrossMidnight)
{
    for (int n = 1; n < LastDayNumber; ++n) {
        int lastPeriod = ComputeHourStem(ComputeDayStem(n), 23);
        int nextFirstPeriod = ComputeHourStem(ComputeDayStem(n + 1), 0);
        if (nextFirstPeriod != lastPeriod % 10 + 1) {
            FAIL() << "day " << n << ": " << lastPeriod << " then " << nextFirstPeriod;
        }
    }
}
