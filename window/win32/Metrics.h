#pragma once

// The window's metrics at its DPI: boxes in pixels, the labels' font and its em.

#include "window/TextLayout.h"
#include "window/win32/FormState.h"

#include <string_view>

namespace tamrivex::win32 {

// The em of the system's message font at this DPI, in pixels.
int DesktopEm(UINT dpi);

RECT ScaledRect(form::TwipsRect r, UINT dpi);

// Both labels at their places for the form's layout DPI.
void PlaceLabels(const FormState& state);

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

// One font for both labels: the message font's em, or the largest below it
// (down to the floor of the window's DPI, or of the layout DPI where a small
// screen made that lower) at which the verdict and the attributes show whole in
// their boxes at the layout DPI. The tooltip takes the new font before the
// old one goes.
void FitFont(FormState& state);

} // namespace tamrivex::win32
