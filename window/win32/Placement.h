#pragma once

// Where the window goes and how large it is: the form at the user's text
// size, kept on the screen.

#include "window/win32/FormState.h"

namespace tamrivex::win32 {

constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FormExStyle = 0;

// The window's top-left corner where its client area's is at client.
POINT CornerOfClientAt(POINT client, UINT dpi);

// Lays the form out again for the window's DPI and the desktop's text, on
// the monitor that around lies on: the layout DPI, the labels' places and font, and
// the window's size, its top-left corner at corner or moved as little as
// keeps the whole window inside the work area. The tooltip's tools follow
// (it is made anew when next needed).
void LayOutForm(HWND form, FormState& state, POINT corner, const RECT& around);

} // namespace tamrivex::win32
