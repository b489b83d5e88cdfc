#include "window/win32/Failure.h"

#include "window/AppIdentity.h"

#include <windows.h>

#include <cstdio>

namespace tamrivex::win32 {

int Refuse(const wchar_t* japanese, const char* english)
{
    // (fputs: MinGW's fprintf is a whole printf of its own, 24 KiB of it.)
    std::fputs(ApplicationName, stderr);
    std::fputs(": ", stderr);
    std::fputs(english, stderr);
    std::fputs("\n", stderr);
    // The box in the program's language, the English line under it.
    wchar_t text[512];
    lstrcpynW(text, japanese, 256); // (every line here is short)
    const int length = lstrlenW(text);
    lstrcpyW(text + length, L"\n\n");
    MultiByteToWideChar(CP_UTF8, 0, english, -1, text + length + 2, 512 - length - 2);
    wchar_t caption[32];
    MultiByteToWideChar(CP_UTF8, 0, ApplicationName, -1, caption, 32);
    MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace tamrivex::win32
