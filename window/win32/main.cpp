#include "window/AppIdentity.h"
#include "window/Fortune.h"
#include "window/win32/Form1.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    HWND form1 = tamrivex::win32::CreateForm1(instance);
    if (!form1)
        return 1;
    if (!tamrivex::win32::Load(form1)) {
        // Started from Explorer, a program has no standard error to read: a
        // message box says it too.
        char message[160] = {};
        std::strcat(message, tamrivex::form::NoReading);
        std::strcat(message, " Check the clock and the time zone in Settings.");
        // (fputs: MinGW's fprintf is a whole printf of its own, 24 KiB of it.)
        std::fputs(tamrivex::ApplicationName, stderr);
        std::fputs(": ", stderr);
        std::fputs(message, stderr);
        std::fputs("\n", stderr);
        MessageBoxA(nullptr, message, tamrivex::ApplicationName, MB_OK | MB_ICONERROR);
        return 1;
    }
    ShowWindow(form1, showCommand);
    UpdateWindow(form1);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
