#include "window/TextLayout.h"
#include "engine/ReadingTexts.h"
#include "window/FormDescription.h"

#include "tests/window/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tamrivex::form;

namespace {

struct SetLine {
    std::u16string Text; // with "…" where the text is cut
    int Baseline;
    friend bool operator==(const SetLine&, const SetLine&) = default;
};

struct SetText {
    std::vector<SetLine> Lines;
    bool Whole;
};

// Every character one em wide, as all of the program's texts are in its fonts.
SetText Set(std::u16string_view text, int width, int height, int em, InkRows ink = {})
{
    const FontEm font{double(em), 0.88 * em, ink};
    SetText set;
    auto measure = [em](std::u16string_view s) { return int(s.size()) * em; };
    set.Whole = LayOutText(text, width, height, font, measure,
                           [&](std::u16string_view line, bool ellipsis, int baseline) {
                               set.Lines.push_back({std::u16string(line), baseline});
                               if (ellipsis)
                                   set.Lines.back().Text += u"…";
                           });
    return set;
}

constexpr PixelRect Box1 = Label1.Bounds.Pixels(); // 361 x 25
constexpr PixelRect Box2 = Label2.Bounds.Pixels(); // 361 x 49

} // namespace

TEST(TextLayout, BreaksInLinesOfTheWidthAtLeastOneEmApart)
{
    const SetText set = Set(u"あいうえおかきくけこさし", 60, 40, 12);
    EXPECT_TRUE(set.Whole);
    EXPECT_EQ(set.Lines,
              (std::vector<SetLine>{{u"あいうえお", 11}, {u"かきくけこ", 24}, {u"さし", 37}}));
    // Height to spare is shared out between the lines, up to a fifth of an em:
    // 10 px lines in 25 px, 12 px apart; in 36 px, three lines, 12 apart.
    EXPECT_EQ(Set(u"あいうえおかきくけこ", 50, 25, 10).Lines,
              (std::vector<SetLine>{{u"あいうえお", 9}, {u"かきくけこ", 21}}));
    EXPECT_EQ(Set(u"あいうえおかきくけこさし", 50, 36, 10).Lines,
              (std::vector<SetLine>{{u"あいうえお", 9}, {u"かきくけこ", 21}, {u"さし", 33}}));
    // An em of 12.2 px still takes whole pixels: 13 between lines.
    SetText fractional;
    LayOutText(
        u"あいう", 24, 40, {12.2, 10.7, {}},
        [](std::u16string_view s) { return int(s.size()) * 12; },
        [&](std::u16string_view line, bool, int baseline) {
            fractional.Lines.push_back({std::u16string(line), baseline});
        });
    EXPECT_EQ(fractional.Lines, (std::vector<SetLine>{{u"あい", 11}, {u"う", 24}}));
}

TEST(TextLayout, KinsokuRules)
{
    const struct {
        std::u16string_view text;
        std::vector<std::u16string> lines;
    } cases[] = {
        // "。" may not open a line: the break moves back one.
        {u"あいうえお。かき", {u"あいうえ", u"お。かき"}},
        // Neither may a small kana.
        {u"あいうえおょかき", {u"あいうえ", u"おょかき"}},
        // "「" may not close one.
        {u"あいうえ「かき」", {u"あいうえ", u"「かき」"}},
        // A run that cannot be broken at all still advances.
        {u"あ。。。。。。", {u"あ。。。。", u"。。"}},
    };
    for (const auto& c : cases) {
        const SetText set = Set(c.text, 5 * 10, 100, 10);
        std::vector<std::u16string> lines;
        for (const SetLine& line : set.Lines)
            lines.push_back(line.Text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(set.Whole);
    }
}

// Where no line fits the box's height, the first is still set (the toolkit
// cuts it at the box's edge): a label is never blank.
TEST(TextLayout, NeverBlank)
{
    const SetText set = Set(u"あいうえおかきくけこ", 40, 10, 26);
    ASSERT_EQ(set.Lines.size(), 1u);
    EXPECT_EQ(set.Lines[0].Text, u"…"); // not even one character beside "…" in 40 px at 26
    const SetText wider = Set(u"あいうえおかきくけこ", 130, 10, 26);
    EXPECT_EQ(wider.Lines, (std::vector<SetLine>{{u"あいうえ…", 23}}));
}

// The program's 17 texts in their own boxes at the ems a desktop gives: how
// many lines, how many characters of the text they show, and whether "…"
// ends them. (At 11 and 12 px the verdict box holds two lines, 32 and 30
// characters wide; from 13 px one; past 25 px a first line cut at the bottom.)
TEST(TextLayout, ProgramTextsInTheirBoxes)
{
    struct Expect {
        int Lines;
        int Shown;
        bool Cut;
    };
    struct Case {
        int Em;
        std::vector<Expect> Verdicts;   // texts 1..7 in Label1
        std::vector<Expect> Attributes; // texts 1..10 in Label2
    };
    const Expect whole2[] = {{2, 34, false}, {2, 33, false}, {2, 38, false}, {2, 46, false},
                             {2, 39, false}, {2, 37, false}, {2, 35, false}, {2, 40, false},
                             {2, 36, false}, {2, 39, false}};
    const std::vector<Expect> attributesInTwoLines(std::begin(whole2), std::end(whole2));
    auto oneLineCut = [](int shown) { return std::vector<Expect>(7, Expect{1, shown, true}); };
    std::vector<Expect> attributesAt16 = attributesInTwoLines;
    attributesAt16[3] = {3, 46, false};
    // A row of verdicts per size, as a table.
    // clang-format off
    const Case cases[] = {
        {11,
         {{2, 55, false}, {2, 51, false}, {2, 60, false}, {2, 63, true}, {2, 38, false},
          {2, 57, false}, {2, 64, false}},
         attributesInTwoLines},
        {12,
         {{2, 55, false}, {2, 51, false}, {2, 60, false}, {2, 59, true}, {2, 38, false},
          {2, 57, false}, {2, 59, true}},
         attributesInTwoLines},
        {13, oneLineCut(26), attributesInTwoLines},
        {16, oneLineCut(21), attributesAt16},
        {26, oneLineCut(12), std::vector<Expect>(10, Expect{1, 12, true})},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (int i = 1; i <= 17; ++i) {
            const bool verdict = i <= 7;
            const std::u16string text =
                Utf16(verdict ? tamrivex::VerdictText(i) : tamrivex::AttributeText(i - 7));
            const PixelRect box = verdict ? Box1 : Box2;
            const Expect want = verdict ? c.Verdicts[i - 1] : c.Attributes[i - 8];
            const SetText set = Set(text, box.Width, box.Height, c.Em);
            SCOPED_TRACE(::testing::Message()
                         << "em " << c.Em << ", " << (verdict ? "verdict " : "attribute ")
                         << (verdict ? i : i - 7));
            ASSERT_EQ(int(set.Lines.size()), want.Lines);
            std::u16string shown;
            for (size_t k = 0; k < set.Lines.size(); ++k) {
                const SetLine& line = set.Lines[k];
                EXPECT_LE(int(line.Text.size()) * c.Em, box.Width);
                EXPECT_EQ(line.Baseline,
                          int(k) * LinePitch(box.Height, {double(c.Em), 0.88 * c.Em, {}}) +
                              int(0.88 * c.Em + 0.5));
                EXPECT_FALSE(MayNotStartLine(line.Text.front()));
                shown += line.Text;
            }
            EXPECT_EQ(set.Whole, !want.Cut);
            if (want.Cut) {
                ASSERT_EQ(shown.back(), u'…');
                shown.pop_back();
            }
            EXPECT_EQ(int(shown.size()), want.Shown);
            EXPECT_EQ(text.substr(0, shown.size()), shown);
        }
    }
}

namespace {

PixelRect Scaled(PixelRect box, int scale)
{
    return {box.X * scale, box.Y * scale, box.Width * scale, box.Height * scale};
}

// The em both labels take for one reading, by the rule the windows use,
// with every character one em wide.
int FitEm(std::u16string_view verdict, std::u16string_view attribute, int desktopEm, int scale,
          int verdictWidth = Box1.Width)
{
    const PixelRect box1 = Scaled({0, 0, verdictWidth, Box1.Height}, scale);
    const PixelRect box2 = Scaled(Box2, scale);
    return FittingEm(desktopEm, FloorEm(96 * scale), [&](int em) {
        const FontEm font{double(em), 0.88 * em, {}};
        auto measure = [em](std::u16string_view s) { return int(s.size()) * em; };
        return FitsWhole(verdict, box1.Width, box1.Height, font, measure) &&
               FitsWhole(attribute, box2.Width, box2.Height, font, measure);
    });
}

} // namespace

// Every reading at every desktop em from 11 to 27 px (8 to 20 pt at 96 DPI),
// and at twice the scale: one em for both labels, the largest up to the
// desktop's at which the verdict and the attributes both show whole. (At
// twice the scale whole pixels are half as coarse, so some verdicts fit at
// one pixel more than double: 25 px is 12.5 px at 96 DPI.)
TEST(TextLayout, FittingEmShowsEveryReadingWhole)
{
    constexpr int VerdictFit[3][7] = {
        {}, {12, 12, 12, 10, 12, 12, 11}, {25, 25, 24, 21, 25, 24, 22}};
    for (int scale : {1, 2}) {
        for (int desktop = 11; desktop <= 27; ++desktop) {
            for (int v = 1; v <= 7; ++v) {
                const std::u16string verdict = Utf16(tamrivex::VerdictText(v));
                for (int a = 1; a <= 10; ++a) {
                    const std::u16string attribute = Utf16(tamrivex::AttributeText(a));
                    SCOPED_TRACE(::testing::Message()
                                 << "scale " << scale << ", desktop em " << desktop << ", verdict "
                                 << v << ", attribute " << a);
                    const int em = FitEm(verdict, attribute, desktop * scale, scale);
                    ASSERT_EQ(em, std::min(desktop * scale, VerdictFit[scale][v - 1]));
                    const SetText set1 = Set(verdict, Box1.Width * scale, Box1.Height * scale, em);
                    const SetText set2 =
                        Set(attribute, Box2.Width * scale, Box2.Height * scale, em);
                    EXPECT_TRUE(set1.Whole && set2.Whole);
                    EXPECT_EQ(set1.Lines.size(), 2u);
                    for (const SetText* set : {&set1, &set2}) {
                        const int height = (set == &set1 ? Box1 : Box2).Height * scale;
                        for (size_t k = 0; k < set->Lines.size(); ++k) {
                            EXPECT_LE(int(set->Lines[k].Text.size()) * em, Box1.Width * scale);
                            EXPECT_NE(set->Lines[k].Text.back(), u'…');
                            // At least an em apart, and the last inside the box.
                            const int top = set->Lines[k].Baseline - int(0.88 * em + 0.5);
                            EXPECT_GE(top, int(k) * em);
                            EXPECT_LE(top + em, height);
                        }
                    }
                }
            }
        }
    }
}

// Below the floor the size stops: a text that still does not fit is cut by
// the layout rule, "…" and all. A desktop em under the floor is kept as it is.
TEST(TextLayout, FittingEmStopsAtTheFloor)
{
    const std::u16string verdict4 = Utf16(tamrivex::VerdictText(4)); // 68 characters
    const std::u16string attribute = Utf16(tamrivex::AttributeText(1));
    // In a box 300 px wide, 68 characters would need 8 px: the floor, 10, holds.
    EXPECT_EQ(FitEm(verdict4, attribute, 16, 1, 300), 10);
    EXPECT_EQ(FitEm(verdict4, attribute, 32, 2, 300), 20);
    const SetText cut = Set(verdict4, 300, Box1.Height, 10);
    EXPECT_FALSE(cut.Whole);
    EXPECT_EQ(cut.Lines.back().Text.back(), u'…');
    EXPECT_EQ(FitEm(verdict4, attribute, 9, 1), 9);
    EXPECT_EQ(FitEm(verdict4, attribute, 9, 1, 300), 9);
}
