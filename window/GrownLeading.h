#pragma once

// How much taller a label's box would be with its lines as far apart as a
// box with room sets them (up to 1.5 em; TextLayout.h), its margin kept at
// the top and bottom: what form::WithLeading gives it where the screen's
// width held the form back and its height has the room.

#include "window/TextLayout.h"

namespace tamrivex::form {

constexpr int LeadingToGrow(int lines, int boxHeight, int inset, FontEm font)
{
    if (lines < 2)
        return 0;
    const bool inked = font.Ink.Above + font.Ink.Below > 0;
    const int block = inked ? font.Ink.Above + font.Ink.Below : SolidPitch(font);
    const int pitch = int(AimedPitch * font.Em);
    const int wanted = 2 * inset + block + (lines - 1) * pitch;
    return wanted > boxHeight ? wanted - boxHeight : 0;
}
// IPAexGothic at 30 px, three lines in a box grown to 93 px: 45 px apart
// with 3 px margins take 126 px.
static_assert(LeadingToGrow(3, 93, 3, {30, 26.4, {27, 3}}) == 126 - 93);
static_assert(LeadingToGrow(2, 49, 2, {12, 10.56, {10, 1}}) == 0); // 18 px apart already
static_assert(LeadingToGrow(1, 20, 2, {12, 10.56, {10, 1}}) == 0);

} // namespace tamrivex::form
