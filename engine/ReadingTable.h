/*
 * Turns a day stem and an hour stem, each 1..10, into a verdict index and an attribute index, and
 * checks the data while compiling. Callers go through LookupReading, which reads one cell of a
 * constant table. The detail functions derive each cell again from a rule and count the verdicts,
 * and the assertions at the end stop the build on a mismatch. Changing a cell therefore means
 * changing the rule, and possibly the counts, with it.
 */
#pragma once

// Which verdict and which attribute text belong to a pair of stems.

#include <array>

namespace tamrivex {

struct ReadingEntry {
    int VerdictIndex;   // 1..7
    int AttributeIndex; // 1..10
    friend constexpr bool operator==(ReadingEntry, ReadingEntry) = default;
};

// ReadingTable[DayStem - 1][HourStem - 1].
constexpr std::array<std::array<ReadingEntry, 10>, 10> ReadingTable{{
    {{{5, 6}, {3, 2}, {1, 3}, {1, 4}, {7, 1}, {4, 1}, {6, 7}, {6, 8}, {2, 1}, {2, 1}}},
    {{{3, 2}, {5, 7}, {1, 3}, {1, 4}, {7, 2}, {7, 2}, {4, 7}, {6, 8}, {2, 2}, {2, 2}}},
    {{{2, 3}, {2, 3}, {5, 8}, {3, 4}, {1, 5}, {1, 6}, {7, 3}, {4, 3}, {6, 9}, {6, 10}}},
    {{{2, 4}, {2, 4}, {3, 4}, {5, 9}, {1, 5}, {1, 6}, {7, 4}, {7, 4}, {4, 9}, {6, 10}}},
    {{{6, 1}, {6, 2}, {2, 5}, {2, 5}, {5, 10}, {3, 6}, {1, 7}, {1, 8}, {7, 5}, {4, 5}}},
    {{{4, 1}, {6, 2}, {2, 6}, {2, 6}, {3, 6}, {5, 1}, {1, 7}, {1, 8}, {7, 6}, {7, 6}}},
    {{{7, 7}, {4, 7}, {6, 3}, {6, 4}, {2, 7}, {2, 7}, {5, 2}, {3, 8}, {1, 9}, {1, 10}}},
    {{{7, 8}, {7, 8}, {4, 3}, {6, 4}, {2, 8}, {2, 8}, {3, 8}, {5, 3}, {1, 9}, {1, 10}}},
    {{{1, 1}, {1, 2}, {7, 9}, {4, 9}, {6, 5}, {6, 6}, {2, 9}, {2, 9}, {5, 4}, {3, 10}}},
    {{{1, 1}, {1, 2}, {7, 10}, {7, 10}, {4, 5}, {6, 6}, {2, 10}, {2, 10}, {3, 10}, {5, 5}}},
}};

// Both stems must be 1..10, as nothing checks them here: a 0 would index before the start of the
// array. LookupReading(7, 10) reads row 6, column 9, which holds {1, 10}.
constexpr ReadingEntry LookupReading(int dayStem, int hourStem)
{
    return ReadingTable[dayStem - 1][hourStem - 1];
}

namespace detail {

// The pattern the table follows, used only to check the copy above. Stems
// pair into five groups (1-2, 3-4, ...); the distance between the groups
// chooses the rule, and the first rule that applies wins.
constexpr ReadingEntry PatternEntry(int dayStem, int hourStem)
{
    int dayGroup = (dayStem + 1) / 2;
    int hourGroup = (hourStem + 1) / 2;
    // Counts how many groups the hour's group lies ahead of the day's, wrapped to 0..4. The inner
    // + 5 is needed because C++ remainders can be negative: day stem 10 and hour stem 1 give 1 - 5
    // = -4, which becomes 1.
    int k = ((hourGroup - dayGroup) % 5 + 5) % 5;
    // Equal stems also have k == 0, so this test must come first. The attribute lies five stems
    // further on: 5 gives 10, and 6 wraps to 1.
    if (hourStem == dayStem)
        return {5, (dayStem + 4) % 10 + 1};
    // Two different stems of one group: the attribute is the even one, so (1, 2) and (2, 1) both
    // give {3, 2}.
    if (k == 0)
        return {3, dayStem % 2 == 0 ? dayStem : hourStem};
    // Stems five apart have k of 2 or 3, so they must be caught before the distance rule, which
    // would give them 7 or 6. One of the two is odd and supplies the attribute: (1, 6) gives {4,
    // 1}.
    if ((hourStem - dayStem + 10) % 10 == 5)
        return {4, dayStem % 2 == 1 ? dayStem : hourStem};
    // Entry 0 only fills the place of k == 0, which has already returned. Odd distances take the
    // hour's stem and even ones the day's: (1, 3) has k = 1 and gives {1, 3}, while (1, 9) has k =
    // 4 and gives {2, 1}.
    constexpr std::array<int, 5> verdictByDistance{0, 1, 7, 6, 2};
    return {verdictByDistance[k], k % 2 == 1 ? hourStem : dayStem};
}

constexpr bool TableFollowsPattern()
{
    for (int d = 1; d <= 10; ++d)
        for (int h = 1; h <= 10; ++h)
            if (LookupReading(d, h) != PatternEntry(d, h))
                return false;
    return true;
}

constexpr int VerdictCount(int verdict)
{
    int count = 0;
    for (const auto& row : ReadingTable)
        for (ReadingEntry entry : row)
            count += entry.VerdictIndex == verdict;
    return count;
}

} // namespace detail

static_assert(detail::TableFollowsPattern());
// Each group distance covers 20 cells. Distance 0 splits into 10 equal and 10 unequal pairs, and
// distances 2 and 3 each give up 5 cells to verdict 4, leaving 15; the counts add up to 100.
static_assert(detail::VerdictCount(1) == 20 && detail::VerdictCount(2) == 20);
static_assert(detail::VerdictCount(3) == 10 && detail::VerdictCount(4) == 10);
static_assert(detail::VerdictCount(5) == 10);
static_assert(detail::VerdictCount(6) == 15 && detail::VerdictCount(7) == 15);

} // namespace tamrivex
