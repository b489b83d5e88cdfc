#pragma once

#include <windows.h>

namespace tamrivex::win32 {

// The one window, created hidden with its two labels and their creation texts.
HWND CreateForm1(HINSTANCE instance);

// Puts the reading of this moment into the labels; run once, before the
// window is first shown. False where the system gives no local time to read.
bool Load(HWND form1);

} // namespace tamrivex::win32
