// A DLL whose CBT hook refuses the creation of the program's window, as a
// faulty shell extension or security tool hooked into every program can: the
// real CreateWindowEx then fails, with nothing in the program changed.
// win32-helper refusing installs it for every program of the desktop.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK RefuseForm(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        wchar_t name[64];
        if (GetClassNameW(HWND(wParam), name, 64) && lstrcmpW(name, L"Tamrivex.Form1") == 0)
            return 1; // refused
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
