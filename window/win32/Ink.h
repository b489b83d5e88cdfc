#pragma once

// Where a text's ink lies, as GDI draws it: the rows above and below its
// baseline, and where it starts.

#include "window/TextLayout.h"

#include <windows.h>

#include <string_view>

namespace tamrivex::win32 {

// In the font selected into dc, the text drawn on one line: a row counts
// where some pixel in it is at least half covered.
form::InkRows InkOf(HDC dc, std::u16string_view text);

// How far right of where it is drawn the text's ink starts, in the font
// selected into dc: the first column with a pixel at least half covered.
int InkIndentOf(HDC dc, std::u16string_view text);

} // namespace tamrivex::win32
