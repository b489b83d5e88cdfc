#pragma once

// The form at the user's text size. Its boxes were drawn for a 9 pt font
// (12 px at 96 DPI); where the desktop's text is larger, the whole form grows
// with it, as classic Windows dialogs grew with "Large Fonts": every length
// is twips x DPI / 1440 x S, with S = max(1, desktop em / base em) and both
// ems taken at the window's DPI. S x DPI is then max(DPI, 8 x desktop em):
// the form is laid out at that DPI, in whole numbers.

#include "window/FormDescription.h"

#include <array>
#include <optional>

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

// Where the screen's width capped the form below the DPI its text asks for,
// its labels keep the user's size by taking more lines: each box keeps the
// capped form's width and grows in whole lines, the box below it and the
// window's bottom moving down with it, as far as the screen's height goes.
// What the window may grow by, in pixels: none where nothing was capped, so
// that a form that fits stays exactly as it is.
constexpr int RoomToGrow(int textDpi, int layoutDpi, PixelSize frameExtra, PixelSize available)
{
    if (layoutDpi >= textDpi)
        return 0;
    const int room = available.Height - frameExtra.Height - ClientSize(layoutDpi).Height;
    return room > 0 ? room : 0;
}
static_assert(RoomToGrow(96, 96, {2, 21}, {1024, 768}) == 0);
static_assert(RoomToGrow(480, 232, {4, 30}, {1024, 768}) == 409); // 329 px high at 232 DPI
static_assert(RoomToGrow(192, 182, {4, 42}, {800, 600}) == 300);  // 258 px high at 182 DPI

// Each label's box, and the client area, at the layout DPI with the labels
// made taller by this many pixels.
struct FormBoxes {
    PixelRect Label1, Label2;
    PixelSize Client;
    friend constexpr bool operator==(const FormBoxes&, const FormBoxes&) = default;
};
constexpr FormBoxes BoxesAt(int layoutDpi, std::array<int, 2> taller = {})
{
    PixelRect label1 = Label1.Bounds.Pixels(layoutDpi), label2 = Label2.Bounds.Pixels(layoutDpi);
    label1.Height += taller[0];
    label2.Y += taller[0];
    label2.Height += taller[1];
    PixelSize client = ClientSize(layoutDpi);
    client.Height += taller[0] + taller[1];
    return {label1, label2, client};
}
static_assert(BoxesAt(96) == FormBoxes{{32, 32, 361, 25}, {32, 72, 361, 49}, {419, 136}});
static_assert(BoxesAt(96, {24, 12}) == FormBoxes{{32, 32, 361, 49}, {32, 96, 361, 61}, {419, 172}});

// How much taller each label (0: Label1, 1: Label2) is made so that its
// text shows whole: showsWhole(label, taller) says whether it does, pitch(label)
// is what a line adds. Nothing where both show whole as they are; none at
// all where together they would need more than room.
template <typename ShowsWhole, typename Pitch>
constexpr std::optional<std::array<int, 2>> TallerToShowWhole(int room, ShowsWhole showsWhole,
                                                              Pitch pitch)
{
    std::array<int, 2> taller{};
    for (int label : {0, 1}) {
        while (!showsWhole(label, taller[label])) {
            taller[label] += pitch(label) > 0 ? pitch(label) : 1;
            if (taller[0] + taller[1] > room)
                return std::nullopt;
        }
    }
    return taller;
}
// A verdict of three lines where its box holds two, attributes that fit.
static_assert(TallerToShowWhole(
                  40, [](int label, int taller) { return label == 1 || taller >= 12; },
                  [](int) { return 13; }) == std::array<int, 2>{13, 0});
static_assert(!TallerToShowWhole(
    0, [](int label, int) { return label == 1; }, [](int) { return 13; }));

// Then what is left of room goes to the labels' leading, the verdict's
// first: leading(label, taller) is how much more height that label would
// take to set its lines as far apart as a box with room sets them. (No room
// where the form fits: nothing grows.)
template <typename Leading>
constexpr std::array<int, 2> WithLeading(std::array<int, 2> taller, int room, Leading leading)
{
    for (int label : {0, 1}) {
        const int left = room - taller[0] - taller[1];
        if (left <= 0)
            break;
        const int wanted = leading(label, taller[label]);
        taller[label] += wanted < left ? (wanted > 0 ? wanted : 0) : left;
    }
    return taller;
}
static_assert(WithLeading({13, 0}, 40, [](int, int) { return 12; }) == std::array<int, 2>{25, 12});
static_assert(WithLeading({13, 13}, 30, [](int, int) { return 12; }) ==
              std::array<int, 2>{17, 13}); // room for 4 px more only
static_assert(WithLeading({0, 0}, 40, [](int label, int) { return label == 1 ? 12 : 0; }) ==
              std::array<int, 2>{0, 12});
static_assert(WithLeading({0, 0}, 0, [](int, int) { return 12; }) == std::array<int, 2>{0, 0});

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
