#pragma once

// The form at the user's text size. Its boxes were drawn for a 9 pt font
// (12 px at 96 DPI); where the desktop's text is larger, the whole form grows
// with it, as classic Windows dialogs grew with "Large Fonts": every length
// is twips x DPI / 1440 x S, with S = max(1, desktop em / base em) and both
// ems taken at the window's DPI. S x DPI is then max(DPI, 8 x desktop em):
// the form is laid out at that DPI, in whole numbers.

#include "window/FormDescription.h"

namespace tamrivex::form {

constexpr int BaseEmAt96Dpi = 12;

// The DPI the form's twips are turned into pixels at.
constexpr int LayoutDpi(int dpi, int desktopEm)
{
    const int text = desktopEm * 96 / BaseEmAt96Dpi;
    return text > dpi ? text : dpi;
}
static_assert(LayoutDpi(96, 12) == 96 && LayoutDpi(96, 9) == 96 && LayoutDpi(96, 18) == 144);
static_assert(LayoutDpi(120, 15) == 120 && LayoutDpi(120, 20) == 160 && LayoutDpi(192, 24) == 192);

struct PixelSize {
    int Width, Height;
    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

constexpr PixelSize ClientSize(int layoutDpi)
{
    const PixelRect client = Form1.ClientArea.Pixels(layoutDpi);
    return {client.Width, client.Height};
}
static_assert(ClientSize(96) == PixelSize{419, 136} && ClientSize(144) == PixelSize{629, 204});

// The most the text may grow: the largest layout DPI, down from the one the
// text asks for, at which the client area and the frame's extra fit the
// screen's available area. Past the window's own DPI the text fit makes the
// text smaller instead; where the screen is too small for the window even at
// its own DPI (800 x 600 at twice the scale), the form is laid out smaller
// still, down to half that DPI, and its text fit goes down with it.
constexpr int CappedLayoutDpi(int layoutDpi, int dpi, PixelSize frameExtra, PixelSize available)
{
    const auto fits = [&](int at) {
        const PixelSize client = ClientSize(at);
        return client.Width + frameExtra.Width <= available.Width &&
               client.Height + frameExtra.Height <= available.Height;
    };
    const int least = (dpi + 1) / 2;
    while (layoutDpi > least && !fits(layoutDpi))
        --layoutDpi;
    return layoutDpi;
}
static_assert(CappedLayoutDpi(192, 96, {0, 0}, {1920, 1080}) == 192);
static_assert(CappedLayoutDpi(192, 96, {10, 30}, {640, 480}) ==
              144); // 629 px wide: 145 DPI would give 633
static_assert(CappedLayoutDpi(96, 96, {2, 21}, {1024, 768}) == 96);
static_assert(CappedLayoutDpi(192, 192, {4, 42}, {800, 600}) == 182); // 794 px wide
static_assert(CappedLayoutDpi(192, 96, {10, 30}, {320, 200}) == 71);  // 310 px wide
static_assert(CappedLayoutDpi(96, 96, {10, 30}, {160, 100}) == 48);   // never below half

// A window's outer rectangle moved left or up only as far as it takes to lie
// inside the area; where it is larger than the area, its left or top edge
// stays at the area's.
constexpr PixelRect KeepInside(PixelRect window, PixelRect area)
{
    const auto keep = [](int at, int length, int areaAt, int areaLength) {
        const int last = areaAt + areaLength - length;
        at = at > last ? last : at;
        return at < areaAt ? areaAt : at;
    };
    return {keep(window.X, window.Width, area.X, area.Width),
            keep(window.Y, window.Height, area.Y, area.Height), window.Width, window.Height};
}
static_assert(KeepInside({145, 200, 419, 160}, {0, 0, 1024, 768}) == PixelRect{145, 200, 419, 160});
static_assert(KeepInside({145, 200, 900, 700}, {0, 0, 1024, 768}) == PixelRect{124, 68, 900, 700});
static_assert(KeepInside({145, 200, 900, 700}, {0, 30, 800, 600}) == PixelRect{0, 30, 900, 700});

} // namespace tamrivex::form
