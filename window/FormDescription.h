#pragma once

// The window and its two labels as data: geometry in twips, colours as 32-bit
// values, creation texts. Every toolkit's window renders this; none
// keeps numbers of its own.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tamrivex::form {

// Twips are physical, 1440 to the inch: at dpi pixels to the inch, a length
// in twips is this many pixels, rounded to the nearest (15 twips to a pixel
// at 96 DPI, where Qt lays out).
constexpr int ToPixels(int twips, int dpi) { return (twips * dpi + 720) / 1440; }
static_assert(ToPixels(2175, 144) == 218 && ToPixels(5415, 120) == 451 && ToPixels(15, 96) == 1);

struct PixelRect {
    int X, Y, Width, Height;
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

struct TwipsRect {
    int Left, Top, Width, Height;
    constexpr PixelRect Pixels(int dpi = 96) const
    {
        return {ToPixels(Left, dpi), ToPixels(Top, dpi), ToPixels(Width, dpi),
                ToPixels(Height, dpi)};
    }
};

// With the top bit set the low byte names a colour of the desktop's scheme;
// otherwise the value is a fixed colour 0x00BBGGRR.
using ColourValue = std::uint32_t;
constexpr ColourValue SystemColourFlag = 0x80000000;
constexpr int SystemWindowBackground = 5;
constexpr int SystemWindowText = 8;
constexpr ColourValue WindowBackground = SystemColourFlag | SystemWindowBackground;
constexpr ColourValue WindowText = SystemColourFlag | SystemWindowText;
constexpr ColourValue White = 0x00FFFFFF;

struct LabelDescription {
    std::string_view Name;
    TwipsRect Bounds; // within the client area
    std::u8string_view CreationText;
    ColourValue BackColour;
    std::optional<ColourValue> ForeColour; // none: the toolkit's default for labels
};

struct FormDescription {
    std::string_view Name;
    std::string_view Title;
    TwipsRect ClientArea; // on the screen
    ColourValue BackColour;
};

constexpr FormDescription Form1{"Form1", "Orvenza", {2175, 3000, 6285, 2040}, WindowBackground};

// Label1 shows the verdict, Label2 the attributes. Each window makes
// Label2 its first child and Label1 its second.
constexpr LabelDescription Label1{
    "Label1", {480, 480, 5415, 375}, u8"これはダミーソフトです。", WindowBackground, WindowText};

constexpr LabelDescription Label2{
    "Label2", {480, 1080, 5415, 735}, u8"Label2", White, std::nullopt};

static_assert(Form1.ClientArea.Pixels() == PixelRect{145, 200, 419, 136});
static_assert(Label1.Bounds.Pixels() == PixelRect{32, 32, 361, 25});
static_assert(Label2.Bounds.Pixels() == PixelRect{32, 72, 361, 49});
static_assert(Label1.Bounds.Top + Label1.Bounds.Height < Label2.Bounds.Top, "labels overlap");
static_assert(Label2.Bounds.Top + Label2.Bounds.Height < Form1.ClientArea.Height);
static_assert(Label1.Bounds.Left + Label1.Bounds.Width < Form1.ClientArea.Width);

} // namespace tamrivex::form
