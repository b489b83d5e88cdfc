#pragma once

#include <windows.h>

namespace tamrivex::win32 {

// The fortune, as the window's description for assistive tools (MSAA's and
// UI Automation's); nullptr once the window has no state (after
// WM_NCDESTROY).
const wchar_t* DescribeForm(HWND form);

// The answer to WM_GETOBJECT: for the window's client area, the standard
// object, except that it is a dialog named by the title and described by the
// fortune (description made when asked for), so that a screen reader reads
// the fortune out when the window appears, as it does a dialog's text. All
// else, the two static texts as children included, is the standard object's.
// Returns 0 for every other object: DefWindowProc answers those. describe
// gives nullptr once the window's state is gone; the object, which a client
// may hold past the window, then answers RPC_E_DISCONNECTED.
LRESULT AnswerGetObject(HWND form, WPARAM wParam, LPARAM lParam, const wchar_t* (*describe)(HWND));

} // namespace tamrivex::win32
