/*
 * Checks readings against values written out in this file, from the day number through the stems
 * to the final texts. One group of tests follows chosen moments and a single day hour by hour;
 * another compares the engine's table with a second copy, first by direct lookup and then through
 * complete readings. A further test shows that ten days of hours are enough to reach each pair of
 * stems. The tests share only constants, so they can run in any order.
 */
#include "engine/Reading.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace tamrivex;

namespace {

// Holds the expected result of each intermediate step as well as the final indexes, so a failure
// shows where the calculation first goes wrong.
struct WorkedExample {
    ClockFields clock;
    int dayNumber;
    int dayStem;
    int hourStem;
    int verdict;
    int attribute;
};

// Each row can be traced by hand. For 14h on 5 February 2007, day 732712 gives stem (732712 - 6) %
// 10 + 1 = 7; the hour gives 2 * 6 + 1 + 7 = 20, which wraps to 10; row 7, column 10 of the table
// holds {1, 10}.
constexpr WorkedExample WorkedExamples[] = {
    {{2000, 1, 1, 0}, 730120, 5, 9, 7, 5},
    {{2000, 1, 1, 23}, 730120, 5, 10, 4, 5},
    {{1900, 1, 1, 12}, 693596, 1, 7, 6, 7},
    {{2007, 2, 5, 11}, 732712, 7, 8, 3, 8},
    {{2007, 2, 5, 14}, 732712, 7, 10, 1, 10},
    // Leap years: the extra day counts from March, never in February itself.
    {{1900, 2, 28, 0}, 693654, 9, 7, 2, 9},
    {{1900, 3, 1, 0}, 693655, 10, 9, 3, 10},
    {{2000, 2, 29, 0}, 730179, 4, 7, 7, 4},
    {{2000, 3, 1, 0}, 730180, 5, 9, 7, 5},
    {{2004, 2, 29, 0}, 731640, 5, 9, 7, 5},
    {{2004, 3, 1, 0}, 731641, 6, 1, 4, 1},
    {{2100, 3, 1, 0}, 766704, 9, 7, 2, 9},
    {{1, 1, 1, 0}, 1, 6, 1, 4, 1},
    {{1, 1, 6, 0}, 6, 1, 1, 5, 6},
    {{9999, 12, 31, 23}, 3652059, 4, 8, 7, 4},
};

// The published table, copied apart from the engine's: row DayStem, column
// HourStem, each cell {VerdictIndex, AttributeIndex}.
constexpr std::pair<int, int> ExpectedTable[10][10] = {
    {{5, 6}, {3, 2}, {1, 3}, {1, 4}, {7, 1}, {4, 1}, {6, 7}, {6, 8}, {2, 1}, {2, 1}},
    {{3, 2}, {5, 7}, {1, 3}, {1, 4}, {7, 2}, {7, 2}, {4, 7}, {6, 8}, {2, 2}, {2, 2}},
    {{2, 3}, {2, 3}, {5, 8}, {3, 4}, {1, 5}, {1, 6}, {7, 3}, {4, 3}, {6, 9}, {6, 10}},
    {{2, 4}, {2, 4}, {3, 4}, {5, 9}, {1, 5}, {1, 6}, {7, 4}, {7, 4}, {4, 9}, {6, 10}},
    {{6, 1}, {6, 2}, {2, 5}, {2, 5}, {5, 10}, {3, 6}, {1, 7}, {1, 8}, {7, 5}, {4, 5}},
    {{4, 1}, {6, 2}, {2, 6}, {2, 6}, {3, 6}, {5, 1}, {1, 7}, {1, 8}, {7, 6}, {7, 6}},
    {{7, 7}, {4, 7}, {6, 3}, {6, 4}, {2, 7}, {2, 7}, {5, 2}, {3, 8}, {1, 9}, {1, 10}},
    {{7, 8}, {7, 8}, {4, 3}, {6, 4}, {2, 8}, {2, 8}, {3, 8}, {5, 3}, {1, 9}, {1, 10}},
    {{1, 1}, {1, 2}, {7, 9}, {4, 9}, {6, 5}, {6, 6}, {2, 9}, {2, 9}, {5, 4}, {3, 10}},
    {{1, 1}, {1, 2}, {7, 10}, {7, 10}, {4, 5}, {6, 6}, {2, 10}, {2, 10}, {3, 10}, {5, 5}},
};

} // namespace

TEST(Reading, WorkedExamples)
{
    for (const WorkedExample& example : WorkedExamples) {
        const ClockFields& c = example.clock;
        // Adds the date and hour to the message of any check that fails in this pass of the loop;
        // the checks themselves do not name the example.
        SCOPED_TRACE(testing::Message()
                     << c.Year << '-' << c.Month << '-' << c.Day << ' ' << c.Hour);
        int dayNumber = ComputeDayNumber(c.Year, c.Month, c.Day);
        int dayStem = ComputeDayStem(dayNumber);
        EXPECT_EQ(dayNumber, example.dayNumber);
        EXPECT_EQ(dayStem, example.dayStem);
        // The hour stem is worked out from the computed day stem, not the expected one, so an
        // error in the day stem can show up here as well.
        EXPECT_EQ(ComputeHourStem(dayStem, c.Hour), example.hourStem);

        Reading reading = ComputeReading(c);
        EXPECT_EQ(reading.VerdictIndex, example.verdict);
        EXPECT_EQ(reading.AttributeIndex, example.attribute);
        // Indexing the arrays directly, without VerdictText and AttributeText, also tests the step
        // from 1-based index to 0-based position in those two functions.
        EXPECT_EQ(reading.VerdictText, VerdictTexts[example.verdict - 1]);
        EXPECT_EQ(reading.AttributeText, AttributeTexts[example.attribute - 1]);
    }
}

// Day stem 5 starts at hour stem 2 * 4 + 1 = 9, so the twelve periods run 9, 10, 1 and on to 10.
// That is why the last two expected pairs repeat the first two.
TEST(Reading, DayWithStemFiveByPeriod)
{
    // 1 January 2000 has day stem 5.
    constexpr std::pair<int, int> byPeriod[12] = {{7, 5},  {4, 5}, {6, 1}, {6, 2}, {2, 5}, {2, 5},
                                                  {5, 10}, {3, 6}, {1, 7}, {1, 8}, {7, 5}, {4, 5}};
    // Both hours of a period are tried: hours 22 and 23 each divide to entry 11 and must give the
    // same pair.
    for (int hour = 0; hour < 24; ++hour) {
        Reading reading = ComputeReading({2000, 1, 1, hour});
        EXPECT_EQ(std::pair(reading.VerdictIndex, reading.AttributeIndex), byPeriod[hour / 2])
            << hour;
    }
}

// Ten consecutive days meet every pair of stems, so every table entry can be drawn.
TEST(Reading, EveryTableEntryIsReachedWithinTenDays)
{
    // The set drops repeats: 240 hours yield two per period, and the last two periods of a day
    // meet the same stems as its first two.
    std::set<std::pair<int, int>> seen;
    for (int day = 1; day <= 10; ++day)
        for (int hour = 0; hour < 24; ++hour) {
            int dayStem = ComputeDayStem(ComputeDayNumber(2026, 12, day));
            seen.emplace(dayStem, ComputeHourStem(dayStem, hour));
        }
    // With both stems in 1..10 there are only 10 * 10 possible pairs, so a size of 100 means none
    // is absent.
    EXPECT_EQ(seen.size(), 100u);
}

// Calls the lookup with plain stems and no dates, so a failure here points to a table cell and not
// to the calendar arithmetic.
TEST(Reading, EveryCellOfTheTable)
{
    for (int dayStem = 1; dayStem <= 10; ++dayStem)
        for (int hourStem = 1; hourStem <= 10; ++hourStem) {
            const ReadingEntry entry = LookupReading(dayStem, hourStem);
            EXPECT_EQ(std::pair(entry.VerdictIndex, entry.AttributeIndex),
                      ExpectedTable[dayStem - 1][hourStem - 1])
                << "day stem " << dayStem << ", hour stem " << hourStem;
        }
}

// From clock fields to texts: over ten days every cell is met, and the reading
// carries that cell's indexes and the texts they name.
TEST(Reading, ReadingsCarryTheirCellsTexts)
{
    // The same ten days as in the reachability test, which is what makes this loop cover the whole
    // table.
    for (int day = 1; day <= 10; ++day)
        for (int hour = 0; hour < 24; ++hour) {
            const ClockFields clock{2026, 12, day, hour};
            const int dayStem =
                ComputeDayStem(ComputeDayNumber(clock.Year, clock.Month, clock.Day));
            // The expected cell is chosen with the engine's own stem functions, so this test
            // covers how ComputeReading combines the steps; the stems themselves are checked by
            // the worked examples.
            const auto [verdict, attribute] =
                ExpectedTable[dayStem - 1][ComputeHourStem(dayStem, hour) - 1];
            const Reading reading = ComputeReading(clock);
            EXPECT_EQ(std::pair(reading.VerdictIndex, reading.AttributeIndex),
                      std::pair(verdict, attribute))
                << day << " December 2026, " << hour << "h";
            // Comparing inside EXPECT_TRUE makes a failure report the index of the expected text
            // instead of printing both long strings.
            EXPECT_TRUE(reading.VerdictText == VerdictText(verdict)) << "not verdict " << verdict;
            EXPECT_TRUE(reading.AttributeText == AttributeText(attribute))
                << "not attribute " << attribute;
        }
}
