#include "window/LineInk.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace tamrivex::form;

namespace {

// Every character one em of 12 px wide; ink 10 rows above the baseline and
// 1 below, but 2 below in a line holding 良, and 3 in one holding 慢.
constexpr FontEm Whole(int below) { return {12, 10.56, {10, below}}; }
int Measure(std::u16string_view s) { return int(s.size()) * 12; }
InkRows InkOf(std::u16string_view line)
{
    if (line.find(u'慢') != std::u16string_view::npos)
        return {10, 3};
    return {10, line.find(u'良') != std::u16string_view::npos ? 2 : 1};
}

FontEm Set(std::u16string_view text, int height, FontEm whole)
{
    return WithInkOfLinesThatMeet(text, 60, height, 2, whole, Measure, InkOf);
}

} // namespace

// Two lines of five in a 25 px box: 12 px apart they fit, 13 they do not.
TEST(LineInk, OnlyTheLinesThatMeetSetThePitch)
{
    // 良 in the last line: its sweep meets no line below, so the lines go
    // 12 px apart (baselines 11 and 23 with the 2 px margin kept where there
    // is room), its ink inside the box.
    const FontEm set = Set(u"あいうえおかきく良こ", 25, Whole(2));
    EXPECT_EQ(set.Ink.Above, 10);
    EXPECT_EQ(set.Ink.Below, 1);
    EXPECT_TRUE(FitsWhole(u"あいうえおかきく良こ", 60, 25, set, Measure));
    // 良 in the first line meets the second: the whole text's ink stays.
    const FontEm first = Set(u"あい良えおかきくけこ", 25, Whole(2));
    EXPECT_EQ(first.Ink.Below, 2);
    EXPECT_FALSE(FitsWhole(u"あい良えおかきくけこ", 60, 25, first, Measure));
    // 慢 in the last line would reach out of the box (baselines 11 and 23,
    // three rows below: to row 25 of 0..24): the whole text's ink stays.
    EXPECT_EQ(Set(u"あいうえおかきく慢こ", 25, Whole(3)).Ink.Below, 3);
    // (So it does in 26 and 27 px, the lines spread further apart; from
    // 28 px the whole text's ink fits.)
    for (int height : {26, 27, 28})
        EXPECT_EQ(Set(u"あいうえおかきく慢こ", height, Whole(3)).Ink.Below, 3) << height;
}

TEST(LineInk, AsGivenWhereTheTextFitsOrCannot)
{
    // Whole in its box already: nothing measured again.
    int measured = 0;
    const auto counting = [&](std::u16string_view line) {
        ++measured;
        return InkOf(line);
    };
    const FontEm fits =
        WithInkOfLinesThatMeet(u"あいうえおかきく良こ", 60, 49, 2, Whole(2), Measure, counting);
    EXPECT_EQ(fits.Ink.Below, 2);
    EXPECT_EQ(measured, 0);
    // Too long for two lines at any pitch, and one line alone.
    EXPECT_EQ(Set(u"あいうえおかきくけこさしすせそ", 25, Whole(2)).Ink.Below, 2);
    EXPECT_EQ(Set(u"あいうえおか", 12, Whole(2)).Ink.Below, 2);
}
