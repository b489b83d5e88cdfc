#pragma once

// Qt's rectangles checked before the form is laid out by them: under a
// nonsense scale factor Qt reports areas no window can use.

#include "window/FormScale.h"

#include <optional>

namespace tamrivex::form {

// A rectangle by its edges, inclusive, as a toolkit keeps them (Qt's
// QRect), wide enough that no difference of two overflows.
struct Edges {
    long long Left, Top, Right, Bottom;
};

// The rectangle, where it is one a window can be laid out by: not empty, and
// no further out or larger than any screen. Under a nonsense scale factor
// (0, nan, inf, 1e9) Qt gives empty or inverted areas, or edges at the ends
// of int, whose width an int cannot hold.
constexpr std::optional<PixelRect> Usable(Edges edges)
{
    constexpr long long Farthest = 1 << 20; // px from the origin, either way
    const long long width = edges.Right - edges.Left + 1, height = edges.Bottom - edges.Top + 1;
    const auto onAnyScreen = [](long long at) { return at >= -Farthest && at <= Farthest; };
    if (width <= 0 || height <= 0 || !onAnyScreen(edges.Left) || !onAnyScreen(edges.Top) ||
        !onAnyScreen(edges.Right) || !onAnyScreen(edges.Bottom))
        return std::nullopt;
    return PixelRect{int(edges.Left), int(edges.Top), int(width), int(height)};
}
static_assert(Usable({0, 0, 1023, 767}) == PixelRect{0, 0, 1024, 768});
static_assert(Usable({-1920, 0, -1, 1079}) == PixelRect{-1920, 0, 1920, 1080});
static_assert(!Usable({0, 0, -1, -1}));                         // empty (QT_SCALE_FACTOR=inf, 1e9)
static_assert(!Usable({0, 0, -1025, -769}));                    // inverted (a negative scale)
static_assert(!Usable({-2147483648LL, -2147483648LL, -1, -1})); // QT_SCALE_FACTOR=0, nan

// What a window's frame adds to its client area, from the two rectangles;
// none where either is no usable rectangle or the frame does not hold the
// client area.
constexpr PixelSize FrameExtra(Edges frame, Edges client)
{
    const std::optional<PixelRect> outer = Usable(frame), inner = Usable(client);
    if (!outer || !inner || outer->Width < inner->Width || outer->Height < inner->Height)
        return {0, 0};
    return {outer->Width - inner->Width, outer->Height - inner->Height};
}
static_assert(FrameExtra({65, 180, 799, 438}, {66, 200, 798, 437}) == PixelSize{2, 21});
static_assert(FrameExtra({145, 200, 563, 335}, {145, 200, 563, 335}) == PixelSize{0, 0});
static_assert(FrameExtra({-2147483648LL, 0, 10, 10}, {0, 0, 5, 5}) == PixelSize{0, 0});

} // namespace tamrivex::form
