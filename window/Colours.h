#pragma once

// Colour arithmetic shared by every toolkit's window.

#include "window/FormDescription.h"

#include <algorithm>
#include <cmath>

namespace tamrivex::form {

struct Rgb {
    int Red, Green, Blue; // 0..255
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

constexpr bool IsSystemColour(ColourValue value) { return (value & SystemColourFlag) != 0; }
constexpr int SystemColourIndex(ColourValue value) { return int(value & 0xFF); }

constexpr Rgb FixedColour(ColourValue value)
{
    return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
}

static_assert(FixedColour(White) == Rgb{255, 255, 255});
static_assert(FixedColour(0x00336699) == Rgb{0x99, 0x66, 0x33});

// WCAG 2 relative luminance and contrast ratio (1..21).
inline double RelativeLuminance(Rgb c)
{
    auto linear = [](int channel) {
        double s = channel / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.Red) + 0.7152 * linear(c.Green) + 0.0722 * linear(c.Blue);
}

inline double ContrastRatio(Rgb a, Rgb b)
{
    double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text on the white label keeps the scheme's colour only where it stays
// readable; a dark scheme's light text would vanish, so it becomes black.
inline Rgb ReadableOnWhite(Rgb text)
{
    constexpr double MinimumContrast = 4.5;
    return ContrastRatio(text, FixedColour(White)) >= MinimumContrast ? text : Rgb{0, 0, 0};
}

// The colour a label's text is drawn in: its own colour value, resolved by the
// toolkit, or where it has none the toolkit's default for labels; on a white
// box, always one that reads.
template <typename Resolve>
Rgb LabelTextColour(const LabelDescription& label, Resolve resolve, Rgb toolkitDefault)
{
    Rgb text = label.ForeColour ? resolve(*label.ForeColour) : toolkitDefault;
    return label.BackColour == White ? ReadableOnWhite(text) : text;
}

} // namespace tamrivex::form
