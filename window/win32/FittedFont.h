#pragma once

// The labels' one font: the system's message font in a face with Japanese
// glyphs, at the largest em (down to a floor) at which both texts show whole.

#include "window/TextLayout.h"
#include "window/win32/FormState.h"

#include <array>
#include <string_view>

namespace tamrivex::win32 {

// The selected font's em (as it was made), the top of its ideographic em box
// and the ink of text drawn in it, in pixels.
form::FontEm EmOf(HDC dc, int em, std::u16string_view text);

// A text's advance in the font selected into dc.
inline auto MeasureIn(HDC dc)
{
    return [dc](std::u16string_view s) {
        SIZE size{};
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(s.data()), int(s.size()), &size);
        return int(size.cx);
    };
}

// One font for both labels: the message font's em (desktopEm), or the largest below it
// (down to the floor of the window's DPI, or of the layout DPI where a small
// screen made that lower) at which the verdict and the attributes show whole
// in their boxes at the layout DPI, made taller by no more than room between
// them (form::TallerToShowWhole); and one side margin for both. Returns how
// much taller each box is to be. The tooltip takes the new font before the
// old one goes.
std::array<int, 2> FitFont(FormState& state, int desktopEm, int room);

} // namespace tamrivex::win32
