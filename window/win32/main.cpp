/*
 * Creates the window, fills in its reading, shows it and pumps messages until the program quits.
 * If creation or the clock reading fails, it refuses in Japanese and English and exits before
 * showing the window.
 */
#include "window/LocalClock.h"
#include "window/win32/Failure.h"
#include "window/win32/Form1.h"

#include <cctype>
#include <cstring>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    HWND form1 = tamrivex::win32::CreateForm1(instance);
    if (!form1)
        return tamrivex::win32::Refuse(L"ウィンドウを作成できませんでした。",
                                       "The window could not be created.");
    if (!tamrivex::win32::Load(form1)) {
        // The shared line goes on after a program's name; in the box it is a
        // sentence of its own.
        char message[160] = {};
        // The shared line may take at most 112 characters: the ending needs 47 and the terminator
        // one of the 160.
        std::strcat(message, tamrivex::NoClockReading);
        message[0] = char(std::toupper(static_cast<unsigned char>(message[0])));
        std::strcat(message, " Check the clock and the time zone in Settings.");
        return tamrivex::win32::Refuse(
            L"システムから現在の日付と時刻を読み取れないため、占えません。"
            L"設定で時計とタイムゾーンを確認してください。",
            message);
    }
    ShowWindow(form1, showCommand);
    UpdateWindow(form1);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The exit code given to PostQuitMessage arrives as WM_QUIT's wParam.
    return int(message.wParam);
}
