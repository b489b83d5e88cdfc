#pragma once

// What the user can do with the fortune: copy it, from the keyboard or the
// context menu.

#include "window/win32/FormState.h"

namespace tamrivex::win32 {

void CopyFortune(HWND form, const FormState& state);

// WM_CONTEXTMENU's point is -1, -1 where the keyboard asked for the menu.
inline bool FromKeyboard(LPARAM at) { return LOWORD(at) == 0xFFFF && HIWORD(at) == 0xFFFF; }

// at: the WM_CONTEXTMENU point, or -1, -1 from the keyboard.
void ShowContextMenu(HWND form, const FormState& state, LPARAM at);

} // namespace tamrivex::win32
