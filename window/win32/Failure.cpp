#include "window/win32/Failure.h"

#include "window/AppIdentity.h"

#include <windows.h>

#include <cstdio>

namespace tamrivex::win32 {

int Refuse(const char* english)
{
    // (fputs: MinGW's fprintf is a whole printf of its own, 24 KiB of it.)
    std::fputs(ApplicationName, stderr);
    std::fputs(": ", stderr);
    std::fputs(english, stderr);
    std::fputs("\n", stderr);
    MessageBoxA(nullptr, english, ApplicationName, MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace tamrivex::win32
