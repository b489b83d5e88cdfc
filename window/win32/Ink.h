#pragma once

// The rows a text's ink takes above and below its baseline, as GDI draws it.

#include "window/TextLayout.h"

#include <windows.h>

#include <string_view>

namespace tamrivex::win32 {

// In the font selected into dc, the text drawn on one line: a row counts
// where some pixel in it is at least half covered.
form::InkRows InkOf(HDC dc, std::u16string_view text);

} // namespace tamrivex::win32
