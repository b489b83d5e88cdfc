#include "window/TextLayout.h"
#include "engine/ReadingTexts.h"
#include "window/FormDescription.h"

#include "tests/window/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace tamrivex::form;

namespace tamrivex::form {
void PrintTo(Leading leading, std::ostream* out)
{
    *out << "first baseline " << leading.FirstBaseline << ", pitch " << leading.Pitch;
}
} // namespace tamrivex::form

namespace {

struct SetLine {
    std::u16string Text; // with "…" where the text is cut
    int Baseline;
    int Left = 0;
    friend bool operator==(const SetLine&, const SetLine&) = default;
    friend void PrintTo(const SetLine& line, std::ostream* out)
    {
        *out << line.Text.size() << " characters at " << line.Left << ", " << line.Baseline;
    }
};

struct SetText {
    std::vector<SetLine> Lines;
    bool Whole;
};

// Every character one em wide, as all of the program's texts are in its fonts.
SetText Set(std::u16string_view text, int width, int height, int em, InkRows ink = {},
            int inset = 0)
{
    const FontEm font{double(em), 0.88 * em, ink};
    SetText set;
    auto measure = [em](std::u16string_view s) { return int(s.size()) * em; };
    const int side = SideMarginFor(text, width, height, font, inset, measure);
    set.Whole = LayOutText(text, width, height, font, inset, side, measure,
                           [&](std::u16string_view line, bool ellipsis, int left, int baseline) {
                               set.Lines.push_back({std::u16string(line), baseline, left});
                               if (ellipsis)
                                   set.Lines.back().Text += u"…";
                           });
    return set;
}

constexpr PixelRect Box1 = Label1.Bounds.Pixels(); // 361 x 25
constexpr PixelRect Box2 = Label2.Bounds.Pixels(); // 361 x 49

} // namespace

TEST(TextLayout, BreaksInLinesOfTheWidthSpreadOverTheBox)
{
    // Three lines of 12 px in 40 px: 14 apart, the last em box at the bottom.
    const SetText set = Set(u"あいうえおかきくけこさし", 60, 40, 12);
    EXPECT_TRUE(set.Whole);
    EXPECT_EQ(set.Lines,
              (std::vector<SetLine>{{u"あいうえお", 11}, {u"かきくけこ", 25}, {u"さし", 39}}));
    // Up to 1.5 em apart: two lines of 10 px in 25 px, 15 apart; the same
    // text in 60 px too, the rest of the box left below them.
    EXPECT_EQ(Set(u"あいうえおかきくけこ", 50, 25, 10).Lines,
              (std::vector<SetLine>{{u"あいうえお", 9}, {u"かきくけこ", 24}}));
    EXPECT_EQ(Set(u"あいうえおかきくけこ", 50, 60, 10).Lines,
              (std::vector<SetLine>{{u"あいうえお", 9}, {u"かきくけこ", 24}}));
    // An em of 12.2 px still takes whole pixels: 13 between lines, all a
    // 26 px box has room for.
    SetText fractional;
    LayOutText(
        u"あいう", 24, 26, {12.2, 10.7, {}}, 0, 0,
        [](std::u16string_view s) { return int(s.size()) * 12; },
        [&](std::u16string_view line, bool, int, int baseline) {
            fractional.Lines.push_back({std::u16string(line), baseline});
        });
    EXPECT_EQ(fractional.Lines, (std::vector<SetLine>{{u"あい", 11}, {u"う", 24}}));
}

// The lines a box sets, spread over it. IPAexGothic's ink takes an em less
// a row (10 rows above the baseline and 1 below at 12 px).
TEST(TextLayout, SpreadLinesTable)
{
    const struct {
        const char* what;
        int lines, height, inset;
        FontEm font;
        Leading want;
    } cases[] = {
        // clang-format off
        {"attributes at 12 px: 1.5 em apart, 2 px below the top",
         2, 49, 2, {12, 10.56, {10, 1}}, {12, 18}},
        {"the same at 2x", 2, 98, 4, {24, 21.12, {21, 2}}, {25, 36}},
        {"a verdict in two lines: no room to spare, as before",
         2, 25, 2, {12, 10.56, {10, 1}}, {11, 12}},
        {"a verdict in one line of 13 px: 2 px below the top",
         1, 25, 2, {13, 11.44, {11, 1}}, {13, 15}},
        {"three attributes' lines of 16 px: the one row to spare above them",
         3, 49, 2, {16, 14.08, {13, 2}}, {14, 16}},
        {"four lines of 12 px fill the box: a row above, none between",
         4, 49, 2, {12, 10.56, {10, 1}}, {11, 12}},
        {"a room between 1 em and 1.5 em: all of it",
         2, 30, 2, {12, 10.56, {10, 1}}, {12, 15}},
        {"ink a whole em (Noto Sans CJK JP): 2 px below the top",
         2, 49, 2, {12, 10.56, {11, 1}}, {13, 18}},
        {"no ink: its em box kept off the edges instead",
         2, 49, 2, {12, 10.56, {}}, {13, 18}},
        {"no inset asked: the ink at the top",
         2, 49, 0, {12, 10.56, {10, 1}}, {10, 18}},
        {"a line taller than its box: set as before, to be cut",
         1, 25, 2, {26, 22.88, {24, 2}}, {23, 27}},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpreadLines(c.lines, c.height, c.inset, c.font), c.want) << c.what;
}

// Whatever the box and font: never tighter than the least pitch, at most
// 1.5 em apart where that is more, ink inside the box, and the margin kept
// wherever the box has room for both of them.
TEST(TextLayout, SpreadLinesKeepsItsPromises)
{
    for (int em = 9; em <= 40; ++em) {
        for (int below : {1, 2}) {
            const FontEm font{double(em), 0.88 * em, {em - 1 - below, below}};
            for (int height = em; height <= 4 * em + 20; ++height) {
                for (int inset : {0, 2, 3, 4}) {
                    for (int lines = 1; lines <= LinesThatFit(height, font); ++lines) {
                        SCOPED_TRACE(::testing::Message()
                                     << "em " << em << ", height " << height << ", inset " << inset
                                     << ", lines " << lines);
                        const Leading leading = SpreadLines(lines, height, inset, font);
                        const int least = LinePitch(height, font);
                        if (lines > 1) {
                            EXPECT_GE(leading.Pitch, least);
                            EXPECT_LE(leading.Pitch, std::max(least, em * 3 / 2));
                        }
                        const int top = leading.FirstBaseline - font.Ink.Above;
                        const int bottom =
                            leading.FirstBaseline + (lines - 1) * leading.Pitch + font.Ink.Below;
                        EXPECT_GE(top, 0);
                        EXPECT_LE(bottom, height);
                        const int block = bottom - top;
                        if (height - block >= 2 * inset) {
                            EXPECT_GE(top, inset);
                        }
                        // Short of 1.5 em, spread as far as the margins let it.
                        if (lines > 1 && leading.Pitch < em * 3 / 2 && leading.Pitch > least) {
                            EXPECT_LT(height - bottom - inset, inset + lines - 1);
                        }
                    }
                }
            }
        }
    }
}

// The margin at the sides, where the narrower width keeps the lines as many
// and the text whole; not where it would cost a line or a character.
TEST(TextLayout, SideMarginsOnlyWhereTheyCostNoLine)
{
    // 15 characters in 100 px at 10 px: 10 and 5, or 9 and 6 inside the margins.
    EXPECT_EQ(Set(u"あいうえおかきくけこさしすせそ", 100, 49, 10, {8, 1}, 2).Lines,
              (std::vector<SetLine>{{u"あいうえおかきくけ", 10, 2}, {u"こさしすせそ", 25, 2}}));
    // 20 characters would take three lines inside them: none.
    const SetText full = Set(u"あいうえおかきくけこさしすせそたちつてと", 100, 49, 10, {8, 1}, 2);
    ASSERT_EQ(full.Lines.size(), 2u);
    EXPECT_EQ(full.Lines[0].Left, 0);
    EXPECT_EQ(full.Lines[0].Text, u"あいうえおかきくけこ");
    // A cut text keeps every character it can show.
    const SetText cut = Set(u"あいうえおかきくけこさしすせそたちつてとな", 100, 25, 10, {8, 1}, 2);
    EXPECT_FALSE(cut.Whole);
    EXPECT_EQ(cut.Lines.back().Left, 0);
    EXPECT_EQ(cut.Lines.back().Text, u"さしすせそたちつて…");
}

// Each head of the text is measured once, however many passes the layout
// makes, the breaks between phrases too (a measure shapes the whole head).
TEST(TextLayout, MeasuresEachHeadOnce)
{
    for (int a = 1; a <= 10; ++a) {
        const std::u16string text = Utf16(tamrivex::AttributeText(a));
        std::vector<std::u16string_view> asked;
        auto measure = [&](std::u16string_view s) {
            asked.push_back(s);
            return int(s.size()) * 12;
        };
        LayOutText(text, Box2.Width, Box2.Height, {12, 10.56, {10, 1}}, 2, 2, measure,
                   [](std::u16string_view, bool, int, int) {});
        for (size_t i = 0; i < asked.size(); ++i) {
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(asked[i].data() == asked[j].data() &&
                             asked[i].size() == asked[j].size())
                    << "attribute " << a << ": a head of " << asked[i].size() << " measured twice";
            // The text's own characters, not the break table's copy of them,
            // or the break by character's measures would not be reused.
            EXPECT_TRUE(asked[i].data() >= text.data() &&
                        asked[i].data() + asked[i].size() <= text.data() + text.size())
                << "attribute " << a << ": measured outside the text";
        }
    }
}

// One side margin for the form: for every pair of texts a reading can show,
// at the sizes a window sets them in, the least of the two labels' margins
// gives both one left edge and costs neither a line nor its wholeness.
TEST(TextLayout, OneSideMarginForBothLabels)
{
    for (int scale : {1, 2}) {
        for (int em = 10 * scale; em <= 13 * scale; ++em) {
            const FontEm font{double(em), 0.88 * em, {em - 1 - scale / 2, scale}};
            const int inset = Inset(96 * scale);
            auto measure = [em](std::u16string_view s) { return int(s.size()) * em; };
            const auto lines = [&](std::u16string_view text, PixelRect box, int side) {
                std::vector<int> lefts;
                const bool whole = LayOutText(
                    text, box.Width * scale, box.Height * scale, font, inset, side, measure,
                    [&](std::u16string_view, bool, int left, int) { lefts.push_back(left); });
                return std::pair{whole, lefts};
            };
            for (int v = 1; v <= 7; ++v) {
                for (int a = 1; a <= 10; ++a) {
                    SCOPED_TRACE(::testing::Message()
                                 << "em " << em << ", verdict " << v << ", attribute " << a);
                    const std::u16string verdict = Utf16(tamrivex::VerdictText(v));
                    const std::u16string attribute = Utf16(tamrivex::AttributeText(a));
                    const int side =
                        std::min(SideMarginFor(verdict, Box1.Width * scale, Box1.Height * scale,
                                               font, inset, measure),
                                 SideMarginFor(attribute, Box2.Width * scale, Box2.Height * scale,
                                               font, inset, measure));
                    const auto [verdictWhole, verdictLefts] = lines(verdict, Box1, side);
                    const auto [attributeWhole, attributeLefts] = lines(attribute, Box2, side);
                    const auto flush1 = lines(verdict, Box1, 0);
                    const auto flush2 = lines(attribute, Box2, 0);
                    EXPECT_EQ(verdictWhole, flush1.first);
                    EXPECT_EQ(attributeWhole, flush2.first);
                    EXPECT_EQ(verdictLefts.size(), flush1.second.size());
                    EXPECT_EQ(attributeLefts.size(), flush2.second.size());
                    for (int left : verdictLefts)
                        EXPECT_EQ(left, side);
                    for (int left : attributeLefts)
                        EXPECT_EQ(left, side);
                }
            }
        }
    }
    // Verdict 3 at 12 px keeps its two lines only flush: so do its attributes.
    const FontEm font{12, 10.56, {10, 1}};
    auto measure = [](std::u16string_view s) { return int(s.size()) * 12; };
    EXPECT_EQ(
        SideMarginFor(Utf16(tamrivex::VerdictText(3)), Box1.Width, Box1.Height, font, 2, measure),
        0);
    EXPECT_EQ(
        SideMarginFor(Utf16(tamrivex::AttributeText(3)), Box2.Width, Box2.Height, font, 2, measure),
        2);
}

// At the default 12 px in IPAexGothic, every attribute in its box: two
// lines at least 1.4 times their ink's height apart, their ink at least 2 px
// inside the box's top and left edges; and the same at twice the scale.
TEST(TextLayout, AttributesAtTheDefaultSizeHaveLeading)
{
    for (int scale : {1, 2}) {
        const int em = 12 * scale;
        const InkRows ink = scale == 1 ? InkRows{10, 1} : InkRows{21, 2};
        const int inset = Inset(96 * scale);
        for (int a = 1; a <= 10; ++a) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << ", attribute " << a);
            const SetText set = Set(Utf16(tamrivex::AttributeText(a)), Box2.Width * scale,
                                    Box2.Height * scale, em, ink, inset);
            ASSERT_TRUE(set.Whole);
            ASSERT_EQ(set.Lines.size(), 2u);
            EXPECT_GE((set.Lines[1].Baseline - set.Lines[0].Baseline) * 10,
                      (ink.Above + ink.Below) * 14);
            EXPECT_GE(set.Lines[0].Baseline - ink.Above, 2 * scale);
            EXPECT_EQ(set.Lines[0].Left, 2 * scale);
        }
    }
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
         {{2, 55, false}, {2, 51, false}, {2, 60, false}, {2, 64, true}, {2, 38, false},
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
                // (A comma before a bracket half an em narrower.)
                EXPECT_LE(int(line.Text.size()) * c.Em - TightPairs(line.Text) * (c.Em / 2),
                          box.Width);
                // The first line where its em box meets the box's top (no
                // margin asked), the rest at least as far apart as ever.
                const int least = LinePitch(box.Height, {double(c.Em), 0.88 * c.Em, {}});
                if (k == 0) {
                    EXPECT_EQ(line.Baseline, int(0.88 * c.Em + 0.5));
                } else {
                    const int pitch = line.Baseline - set.Lines[k - 1].Baseline;
                    EXPECT_GE(pitch, least);
                    EXPECT_LE(pitch, std::max(least, c.Em * 3 / 2));
                }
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

namespace {

// The lines of a text set with every character one em wide, "|" between them.
std::u16string LinesOf(std::u16string_view text, int width, int height, int em)
{
    std::u16string lines;
    for (const SetLine& line : Set(text, width, height, em).Lines)
        lines += (lines.empty() ? u"" : u"|") + line.Text;
    return lines;
}

} // namespace

// Within the lines and size a greedy break by character takes, a text of
// the table breaks between phrases where they fit, else between words,
// else by character; a text not in it breaks by character, as ever.
TEST(TextLayout, BreaksBetweenPhrasesFirst)
{
    const std::u16string verdict3 = Utf16(tamrivex::VerdictText(3));
    const std::u16string verdict4 = Utf16(tamrivex::VerdictText(4));
    const std::u16string verdict5 = Utf16(tamrivex::VerdictText(5));
    const std::u16string verdict7 = Utf16(tamrivex::VerdictText(7));
    const std::u16string attribute4 = Utf16(tamrivex::AttributeText(4));
    const struct {
        const char* what;
        std::u16string_view text;
        int width, height, em;
        std::u16string_view want;
    } cases[] = {
        // clang-format off
        {"verdict 4 at 10 px: between phrases, not 最低ライン|で (36 a line)",
         verdict4, 361, 25, 10,
         u"ぎりぎりの吉　始め凶にして後吉。時間的には遅く最低ラインで望みが|"
         u"叶います。ただし、「もたつき」の意味があるので、急ぐような場合は凶です。"},
        {"verdict 3 at 12 px: no two lines between phrases, so between words: 質的|にも",
         verdict3, 361, 25, 12,
         u"小吉　望みは一応叶います。ただし、やや時間がかかります。質的|"
         u"にも量的にも十分ではありませんが、納得できる範囲内でしょう。"},
        {"verdict 7 at 11 px: 32 and 32, nowhere but by character: 可能|性",
         verdict7, 361, 25, 11,
         u"大凶です。希望は成就しにくいです。結果は自分の予想以上に悪い可能|"
         u"性がありますので、その問題を回避するか、次善策を用意しましょう。"},
        {"verdict 3 in three lines of 25: each as long as a break between phrases lets it be",
         verdict3, 250, 49, 10,
         u"小吉　望みは一応叶います。ただし、やや時間が|かかります。質的にも量的にも十分ではありませんが、|"
         u"納得できる範囲内でしょう。"},
        {"verdict 5 in four lines of 11: each line ends between phrases while the rest still "
         "fits (やや|凶意, not 凶意|を at the furthest break); between words where not (次第|の)",
         verdict5, 110, 49, 10,
         u"ぎりぎりの吉　やや|凶意を含んでいます。|結果は本人の心がけ次第|の所があります。"},
        {"attribute 4 at 16 px: three lines, each ending between phrases",
         attribute4, 361, 49, 16,
         u"数字は４、９。人物は中年の人、落ち着いた人。|方角は南南西。身体は首、胸、耳。場所は静かな|所。"},
        {"a text not in the table: by character, as before",
         u"あいうえおかきくけこさしすせそ", 100, 49, 10, u"あいうえおかきくけこ|さしすせそ"},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinesOf(c.text, c.width, c.height, c.em), c.want) << c.what;
}

namespace {

// Whether the text of the table from `from` can be set in so many lines of
// the width at its breaks of at least a kind, every character one em wide
// and a tight pair half an em less: tried every way, not greedily.
bool TableSetFits(const TextBreaks& table, std::size_t from, int lines, int width, int em,
                  BreakKind least)
{
    const auto fits = [&](std::size_t to) {
        const std::u16string_view part = table.View().substr(from, to - from);
        return int(part.size()) * em - TightPairs(part) * (em / 2) <= width;
    };
    if (lines == 0)
        return false;
    if (fits(table.Length))
        return true;
    for (std::size_t i = 0; i < table.Count; ++i) {
        const BreakOpportunity b = table.Breaks[i];
        if (b.At > from && b.Kind >= least && fits(b.At) &&
            TableSetFits(table, b.At, lines - 1, width, em, least))
            return true;
    }
    return false;
}

} // namespace

// The breaks never cost a line or the size: at every em a desktop gives,
// each of the 17 texts takes the lines and shows the characters a greedy
// break by character would; its lines end only between phrases where some
// set of them fits, else only at the table's breaks where some set fits.
TEST(TextLayout, PhraseBreaksCostNoLine)
{
    int byPhrase = 0, byWord = 0, byCharacter = 0;
    for (int em = 9; em <= 40; ++em) {
        for (std::size_t i = 0; i < TextBreakTable.size(); ++i) {
            const TextBreaks& table = TextBreakTable[i];
            const PixelRect box = i < 7 ? Box1 : Box2;
            SCOPED_TRACE(::testing::Message() << "em " << em << ", text " << i + 1);
            auto measure = [em](std::u16string_view s) { return double(s.size()) * em; };
            PairMeasure<decltype(measure)> paired(measure, em / 2);
            const Broken greedy = GreedyLines(
                table.View(), box.Width, LinesThatFit(box.Height, {double(em), 0, {}}), paired);
            const SetText set = Set(table.View(), box.Width, box.Height, em);
            ASSERT_EQ(set.Whole, greedy.Whole);
            if (!set.Whole)
                continue;
            ASSERT_EQ(int(set.Lines.size()), greedy.Lines);
            const bool phrases =
                TableSetFits(table, 0, greedy.Lines, box.Width, em, BreakKind::Phrase);
            const bool words = TableSetFits(table, 0, greedy.Lines, box.Width, em, BreakKind::Word);
            (phrases ? byPhrase : words ? byWord : byCharacter) += greedy.Lines > 1;
            std::u16string shown;
            for (const SetLine& line : set.Lines) {
                shown += line.Text;
                if (shown.size() == table.Length)
                    break;
                const BreakOpportunity* b =
                    std::find_if(table.Breaks, table.Breaks + table.Count,
                                 [&](BreakOpportunity b) { return b.At == shown.size(); });
                if (phrases) {
                    EXPECT_TRUE(b != table.Breaks + table.Count && b->Kind == BreakKind::Phrase)
                        << "not between phrases after " << shown.size();
                } else if (words) {
                    EXPECT_TRUE(b != table.Breaks + table.Count)
                        << "not at a break of the table after " << shown.size();
                }
            }
            EXPECT_EQ(shown, table.View());
        }
    }
    // The fallbacks are reached (verdict 3's 質的|にも, verdict 7's 可能|性 at 11 px).
    EXPECT_GT(byPhrase, 0);
    EXPECT_GT(byWord, 0);
    EXPECT_GT(byCharacter, 0);
}

// A comma or full stop before an opening bracket is measured and drawn half
// an em closer to it, so a line holding 、「 fits half an em more.
TEST(TextLayout, CommaBeforeBracketHalfAnEm)
{
    auto measure = [](std::u16string_view s) { return int(s.size()) * 12; };
    PairMeasure<decltype(measure)> paired(measure, PairSqueeze({12, 10.56, {}}));
    EXPECT_EQ(paired(u"ただし、「もたつき」"), 10 * 12 - 6);
    EXPECT_EQ(paired(u"後吉。「あ"), 5 * 12 - 6);
    EXPECT_EQ(paired(u"き」の、急ぐ"), 6 * 12); // not after a closing bracket, nor before a kanji

    // Eight characters in 90 px: whole in one line only with the pair tight.
    const SetText tight = Set(u"あいう、「えお」", 90, 12, 12);
    EXPECT_TRUE(tight.Whole);
    EXPECT_EQ(tight.Lines.size(), 1u);
    EXPECT_FALSE(Set(u"あいう、えお」か", 90, 12, 12).Whole);
    EXPECT_TRUE(FitsWhole(u"あいう、「えお」", 90, 12, {12, 10.56, {}}, measure));
    EXPECT_FALSE(FitsWhole(u"あいう、えお」か", 90, 12, {12, 10.56, {}}, measure));

    // Drawn in runs: the bracket's run starts half an em left of where the
    // toolkit's own advance of the line before it ends.
    std::vector<std::pair<std::u16string, double>> runs;
    ForEachRun(u"ただし、「もた」。「か」", 6, measure, [&](std::u16string_view run, double x) {
        runs.emplace_back(std::u16string(run), x);
    });
    EXPECT_EQ(runs, (std::vector<std::pair<std::u16string, double>>{
                        {u"ただし、", 0}, {u"「もた」。", 4 * 12 - 6}, {u"「か」", 9 * 12 - 12}}));
    runs.clear();
    ForEachRun(u"あいう", 6, measure,
               [&](std::u16string_view run, double x) { runs.emplace_back(run, x); });
    EXPECT_EQ(runs, (std::vector<std::pair<std::u16string, double>>{{u"あいう", 0}}));
}
