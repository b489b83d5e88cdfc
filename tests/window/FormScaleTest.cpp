#include "window/FormScale.h"
#include "engine/ReadingTexts.h"
#include "window/TextLayout.h"

#include "tests/window/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tamrivex::form;

namespace {

// A Japanese font as the program's are: every character one em wide, the em
// box's top 0.88 em above the baseline, and the ink of a text an em less a row
// tall (IPAexGothic, as measured from 9 to 32 px) or a whole em (Noto Sans CJK JP).
struct ModelFont {
    int InkShortOfEm; // rows
    FontEm At(int em) const { return {double(em), 0.88 * em, {em - 1 - InkShortOfEm, 1}}; }
};
constexpr ModelFont Ipaex{1};
constexpr ModelFont Noto{0};

bool Fits(std::u16string_view text, PixelRect box, int em, ModelFont font)
{
    return FitsWhole(text, box.Width, box.Height, font.At(em),
                     [em](std::u16string_view s) { return int(s.size()) * em; });
}

struct Desktop {
    int Dpi;
    int Em;                          // the desktop's, in pixels at that DPI
    PixelSize Screen = {1920, 1040}; // its free area
    PixelSize Frame = {16, 38};      // borders and title bar
};

struct Expected {
    int LayoutDpi;
    PixelSize Client;
    PixelRect Label1, Label2;
    int VerdictEm[7]; // the em each verdict takes, with every attribute text
};

struct Row {
    Desktop Given;
    Expected Want;
};

} // namespace

// The text size rule from the desktop's em to the window, its boxes and the
// em every one of the 70 readings takes (in IPAexGothic), with the reading
// whole and its lines' ink apart in each.
TEST(FormScale, FromTheDesktopsTextToTheWindowAndEveryReading)
{
    // clang-format off
    const Row rows[] = {
        // At 96 DPI: Qt's and Windows' own 12 px (9 pt) leaves the form as it was.
        {{96, 12}, {96, {419, 136}, {32, 32, 361, 25}, {32, 72, 361, 49}, {12, 12, 12, 10, 12, 12, 11}}},
        {{96, 9}, {96, {419, 136}, {32, 32, 361, 25}, {32, 72, 361, 49}, {9, 9, 9, 9, 9, 9, 9}}},
        {{96, 13}, {104, {454, 147}, {35, 35, 391, 27}, {35, 78, 391, 53}, {13, 13, 13, 11, 13, 13, 12}}},
        // GNOME's 11 pt, 15 px.
        {{96, 15}, {120, {524, 170}, {40, 40, 451, 31}, {40, 90, 451, 61}, {15, 15, 15, 13, 15, 15, 14}}},
        {{96, 16}, {128, {559, 181}, {43, 43, 481, 33}, {43, 96, 481, 65}, {16, 16, 16, 14, 16, 16, 15}}},
        // Windows' 150 % text, an 18 px message font.
        {{96, 18}, {144, {629, 204}, {48, 48, 542, 38}, {48, 108, 542, 74}, {18, 18, 18, 15, 18, 18, 16}}},
        // 16 pt, 21 px; 20 pt, 27 px.
        {{96, 21}, {168, {733, 238}, {56, 56, 632, 44}, {56, 126, 632, 86}, {21, 21, 21, 18, 21, 21, 19}}},
        {{96, 27}, {216, {943, 306}, {72, 72, 812, 56}, {72, 162, 812, 110}, {27, 27, 27, 23, 27, 27, 25}}},
        // At twice the scale the same desktop text gives twice the pixels.
        {{192, 24}, {192, {838, 272}, {64, 64, 722, 50}, {64, 144, 722, 98}, {24, 24, 24, 21, 24, 24, 22}}},
        {{192, 42}, {336, {1467, 476}, {112, 112, 1264, 88}, {112, 252, 1264, 172}, {42, 42, 42, 37, 42, 42, 39}}},
        // At 120 DPI a 15 px message font is the base size; 20 px is larger.
        {{120, 15}, {120, {524, 170}, {40, 40, 451, 31}, {40, 90, 451, 61}, {15, 15, 15, 13, 15, 15, 14}}},
        {{120, 20}, {160, {698, 227}, {53, 53, 602, 42}, {53, 120, 602, 82}, {20, 20, 20, 17, 20, 20, 18}}},
        // An 800 x 600 screen with a 27 px desktop font: the window as large
        // as the screen holds, the text made smaller to fit it.
        {{96, 27, {800, 600}}, {179, {781, 254}, {60, 60, 673, 47}, {60, 134, 673, 91}, {23, 23, 22, 19, 23, 23, 21}}},
        // 800 x 600 at twice the scale: even at its own DPI the window would
        // not fit, so the form is laid out smaller, its text with it.
        {{192, 24, {800, 600}, {4, 42}}, {182, {794, 258}, {61, 61, 684, 47}, {61, 137, 684, 93}, {23, 23, 22, 20, 23, 23, 21}}},
    };
    // clang-format on
    for (const Row& row : rows) {
        const Desktop& d = row.Given;
        SCOPED_TRACE(::testing::Message() << d.Dpi << " DPI, desktop em " << d.Em << ", screen "
                                          << d.Screen.Width << " x " << d.Screen.Height);
        const int layoutDpi = CappedLayoutDpi(LayoutDpi(d.Dpi, d.Em), d.Dpi, d.Frame, d.Screen);
        EXPECT_EQ(layoutDpi, row.Want.LayoutDpi);
        EXPECT_EQ(ClientSize(layoutDpi), row.Want.Client);
        const PixelRect box1 = Label1.Bounds.Pixels(layoutDpi);
        const PixelRect box2 = Label2.Bounds.Pixels(layoutDpi);
        EXPECT_EQ(box1, row.Want.Label1);
        EXPECT_EQ(box2, row.Want.Label2);
        const bool capped = layoutDpi < LayoutDpi(d.Dpi, d.Em);
        EXPECT_LE(row.Want.Client.Width + d.Frame.Width, d.Screen.Width);

        for (int v = 1; v <= 7; ++v) {
            const std::u16string verdict = Utf16(tamrivex::VerdictText(v));
            for (int a = 1; a <= 10; ++a) {
                SCOPED_TRACE(::testing::Message() << "verdict " << v << ", attribute " << a);
                const std::u16string attribute = Utf16(tamrivex::AttributeText(a));
                const int em = FittingEm(d.Em, FloorEm(std::min(d.Dpi, layoutDpi)), [&](int em) {
                    return Fits(verdict, box1, em, Ipaex) && Fits(attribute, box2, em, Ipaex);
                });
                ASSERT_EQ(em, row.Want.VerdictEm[v - 1]);
                EXPECT_TRUE(Fits(verdict, box1, em, Ipaex) && Fits(attribute, box2, em, Ipaex));
                // The user's text at no less than 0.8 of its size, where the screen allows.
                if (!capped && d.Em >= FloorEm(d.Dpi)) {
                    EXPECT_GE(em * 10, d.Em * 8);
                }
            }
        }
    }
}

// Lines keep a clear row of pixels between their inks in every font: where a
// font's ink fills its em (Noto Sans CJK JP), two lines need an em and a row
// each, so at 12 px the verdict box of 25 px holds one line, and the verdicts
// drop to 11 px (two lines 12 px apart) or the floor.
TEST(FormScale, LinesInkApartInEveryFont)
{
    const PixelRect box1 = Label1.Bounds.Pixels(96);
    for (const ModelFont font : {Ipaex, Noto}) {
        for (int em = 9; em <= 40; ++em) {
            const FontEm metrics = font.At(em);
            const int pitch = LinePitch(49, metrics);
            EXPECT_GE(pitch - metrics.Ink.Above - metrics.Ink.Below, 1) << "em " << em;
        }
    }
    const auto fitted = [&](int v, ModelFont font) {
        const std::u16string verdict = Utf16(tamrivex::VerdictText(v));
        return FittingEm(12, FloorEm(96), [&](int em) { return Fits(verdict, box1, em, font); });
    };
    EXPECT_EQ(fitted(1, Ipaex), 12);
    EXPECT_EQ(fitted(1, Noto), 11);
    EXPECT_EQ(fitted(7, Noto), 11);
    EXPECT_EQ(fitted(4, Noto), 10);
    // At the floor the floor wins: a font whose ink needed more would be cut.
    EXPECT_FALSE(Fits(Utf16(tamrivex::VerdictText(4)), box1, 10, ModelFont{-2}));
}
