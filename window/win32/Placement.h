#pragma once

// Where the window goes and how large it is: the form at the user's text
// size, kept on the screen.

#include "window/FormDescription.h"
#include "window/win32/FormState.h"

namespace tamrivex::win32 {

constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FormExStyle = 0;

RECT ScaledRect(form::TwipsRect r, UINT dpi);

// The window's top-left corner where its client area's is at client.
POINT CornerOfClientAt(POINT client, UINT dpi);

// Lays the form out again for the window's DPI, the desktop's text and the
// labels' texts, on the monitor that around lies on: the layout DPI, the
// labels' font, their places and sizes (taller where the work area's width
// held the form back, so that the text keeps the user's size in more
// lines), and the window's size, its top-left corner at corner or moved as
// little as keeps the whole window inside the work area. The tooltip's tools follow
// (it is made anew when next needed).
void LayOutForm(HWND form, FormState& state, POINT corner, const RECT& around);

} // namespace tamrivex::win32
