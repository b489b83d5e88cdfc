// Windows chores for the tests under Wine.
//   win32-helper message-font [EM]  print the message font's em in pixels;
//                                   with EM, set it (and tell every window)
//   win32-helper menu-font [EM]     the same for the menus' font
//   win32-helper move-window X Y    move the program's window's top-left
//                                   corner there, as a user dragging it does
//   win32-helper msaa               what an MSAA client (a screen reader) gets
//                                   for the client area of the program's
//                                   window: role|name|description, then
//                                   how many children it has
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <io.h>

namespace {

void PrintUtf8(const wchar_t* text)
{
    char out[4096];
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
    std::fwrite(out, 1, length > 0 ? size_t(length - 1) : 0, stdout);
}

int SystemFont(LOGFONTW NONCLIENTMETRICSW::*font, const wchar_t* em)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 1;
    if (em) {
        (metrics.*font).lfHeight = -std::wcstol(em, nullptr, 10);
        if (!SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics,
                                   SPIF_UPDATEINIFILE | SPIF_SENDCHANGE))
            return 1;
    }
    std::printf("%ld\n", -(metrics.*font).lfHeight);
    return 0;
}

void PrintObject(IAccessible* object, VARIANT child)
{
    VARIANT role{};
    object->get_accRole(child, &role);
    std::printf("%ld|", role.vt == VT_I4 ? role.lVal : -1L);
    BSTR name = nullptr;
    object->get_accName(child, &name);
    PrintUtf8(name ? name : L"");
    SysFreeString(name);
    BSTR description = nullptr;
    object->get_accDescription(child, &description);
    std::fputs("|", stdout);
    PrintUtf8(description ? description : L"");
    SysFreeString(description);
    std::fputs("\n", stdout);
}

int MoveWindow(const wchar_t* x, const wchar_t* y)
{
    HWND form = FindWindowW(L"Tamrivex.Form1", nullptr);
    if (!form) {
        std::fputs("no window of class Tamrivex.Form1\n", stderr);
        return 1;
    }
    return SetWindowPos(form, nullptr, int(std::wcstol(x, nullptr, 10)),
                        int(std::wcstol(y, nullptr, 10)), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
}

int Msaa()
{
    HWND form = FindWindowW(L"Tamrivex.Form1", nullptr);
    if (!form) {
        std::fputs("no window of class Tamrivex.Form1\n", stderr);
        return 1;
    }
    CoInitialize(nullptr);
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(form, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&client)))) {
        std::fputs("no accessible object for the client area\n", stderr);
        return 1;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    PrintObject(client, self);
    // The standard object's children: the window's two static texts.
    long count = 0;
    client->get_accChildCount(&count);
    std::printf("%ld children\n", count);
    client->Release();
    return 0;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    _setmode(_fileno(stdout), _O_BINARY); // UTF-8 and \n as they are
    if (argc >= 2 && std::wcscmp(argv[1], L"message-font") == 0)
        return SystemFont(&NONCLIENTMETRICSW::lfMessageFont, argc >= 3 ? argv[2] : nullptr);
    if (argc >= 2 && std::wcscmp(argv[1], L"menu-font") == 0)
        return SystemFont(&NONCLIENTMETRICSW::lfMenuFont, argc >= 3 ? argv[2] : nullptr);
    if (argc == 4 && std::wcscmp(argv[1], L"move-window") == 0)
        return MoveWindow(argv[2], argv[3]);
    if (argc == 2 && std::wcscmp(argv[1], L"msaa") == 0)
        return Msaa();
    std::fputs("usage: win32-helper message-font [EM] | menu-font [EM] | move-window X Y | msaa\n",
               stderr);
    return 2;
}
