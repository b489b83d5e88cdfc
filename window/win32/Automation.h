#pragma once

#include <windows.h>

struct IRawElementProviderSimple;

namespace tamrivex::win32 {

// The answer to WM_GETOBJECT for UI Automation (Narrator reads through it):
// a window that is a dialog named by the title, with the fortune (made when
// asked for) as its full description and help text, which Microsoft's
// mapping from MSAA does not carry. Its children are the host's: the two
// static texts, as Text elements. Returns 0 for every other object and where
// the system has no UI Automation. describe gives nullptr once the window's
// state is gone; the provider, which a client may hold past the window, then
// answers UIA_E_ELEMENTNOTAVAILABLE.
LRESULT AnswerAutomation(HWND form, WPARAM wParam, LPARAM lParam, const wchar_t* (*describe)(HWND));

// That answer's provider, with the one reference the caller now holds;
// nullptr where the system has no UI Automation.
IRawElementProviderSimple* NewAutomationProvider(HWND form, const wchar_t* (*describe)(HWND));

// On WM_DESTROY: UI Automation lets go of the providers it holds for the
// window (nothing to do where no client ever asked).
void EndAutomation(HWND form);

} // namespace tamrivex::win32
