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
//   win32-helper msaa-identity      in this process, a window answering
//                                   WM_GETOBJECT as the program's does: is
//                                   every interface of its client object one
//                                   COM object, and what IDispatch callers get
//   win32-helper refusing DLL EXE   run EXE with DLL's CBT hook refusing the
//                                   program's window; EXE's exit status
//   win32-helper message-box        the text of the program's message box
//   win32-helper uia                what a UI Automation client (Narrator)
//                                   gets for the program's window: control
//                                   type|name|IsDialog, then its full
//                                   description, then its help text
#include <windows.h>

#include <oleacc.h>
#include <servprov.h>

#include "window/win32/Accessibility.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <initializer_list>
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

const wchar_t* DescribeTest(HWND) { return L"吉\r\n数字は１。"; }

LRESULT CALLBACK AnsweringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETOBJECT)
        if (const LRESULT answer =
                tamrivex::win32::AnswerGetObject(window, wParam, lParam, DescribeTest))
            return answer;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Across processes COM's proxy gives every interface one identity whatever
// the object does; only in-process does a broken QueryInterface show.
int MsaaIdentity()
{
    CoInitialize(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = AnsweringProcedure;
    windowClass.lpszClassName = L"Tamrivex.IdentityTest";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(windowClass.lpszClassName, L"Orvenza", WS_OVERLAPPEDWINDOW, 0, 0,
                                200, 100, nullptr, nullptr, nullptr, nullptr);
    IAccessible* client = nullptr;
    if (!window ||
        FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&client)))) {
        std::fputs("no accessible object for the client area\n", stderr);
        return 1;
    }
    IUnknown* identity = nullptr;
    client->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&identity));
    struct Interface {
        const char* Name;
        IID Id;
    };
    for (const Interface& each :
         {Interface{"IUnknown", __uuidof(IUnknown)}, Interface{"IDispatch", __uuidof(IDispatch)},
          Interface{"IAccessible", __uuidof(IAccessible)},
          Interface{"IEnumVARIANT", __uuidof(IEnumVARIANT)},
          Interface{"IOleWindow", __uuidof(IOleWindow)},
          Interface{"IServiceProvider", __uuidof(IServiceProvider)}}) {
        IUnknown* other = nullptr;
        std::printf("%s: ", each.Name);
        if (FAILED(client->QueryInterface(each.Id, reinterpret_cast<void**>(&other)))) {
            std::puts("none");
            continue;
        }
        // Back to IUnknown, and on to IAccessible and IUnknown again.
        IUnknown* back = nullptr;
        IAccessible* accessible = nullptr;
        IUnknown* again = nullptr;
        other->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&back));
        other->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&accessible));
        if (accessible)
            accessible->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&again));
        std::puts(back == identity && again == identity ? "one object" : "another object");
        for (IUnknown* held : {other, back, static_cast<IUnknown*>(accessible), again})
            if (held)
                held->Release();
    }
    // What a late-bound caller (a script, an old screen reader) reads.
    for (DISPID id : {DISPID_ACC_ROLE, DISPID_ACC_NAME, DISPID_ACC_DESCRIPTION}) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        DISPPARAMS params{&self, nullptr, 1, 0};
        VARIANT result{};
        const HRESULT status =
            client->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params,
                           &result, nullptr, nullptr);
        std::printf("Invoke %ld: ", long(id));
        if (FAILED(status))
            std::printf("failed %08lx", static_cast<unsigned long>(status));
        else if (result.vt == VT_I4)
            std::printf("%ld", result.lVal);
        else if (result.vt == VT_BSTR)
            PrintUtf8(result.bstrVal);
        std::fputs("\n", stdout);
        VariantClear(&result);
    }
    identity->Release();
    client->Release();
    DestroyWindow(window);
    return 0;
}

// Runs the program while a CBT hook in DLL refuses its window: the hook is
// the desktop's for as long as this process runs.
int Refusing(const wchar_t* library, const wchar_t* exe)
{
    HMODULE module = LoadLibraryW(library);
    const auto hook = module ? reinterpret_cast<HOOKPROC>(
                                   reinterpret_cast<void*>(GetProcAddress(module, "RefuseForm")))
                             : nullptr;
    if (!hook || !SetWindowsHookExW(WH_CBT, hook, module, 0)) {
        std::fputs("the hook could not be installed\n", stderr);
        return 2;
    }
    wchar_t commandLine[MAX_PATH + 2];
    std::swprintf(commandLine, MAX_PATH + 2, L"\"%ls\"", exe);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fputs("the program could not be started\n", stderr);
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    return int(status);
}

// The text of the message box the program shows, as a screen reader reads it.
int MessageBoxText()
{
    HWND box = FindWindowW(L"#32770", L"Tamrivex");
    if (!box) {
        std::fputs("no message box titled Tamrivex\n", stderr);
        return 1;
    }
    wchar_t text[1024];
    GetDlgItemTextW(box, 0xFFFF, text, 1024); // a message box's text is its static 0xFFFF
    PrintUtf8(text);
    std::fputs("\n", stdout);
    return 0;
}

// UI Automation's own client functions, which MinGW-w64 declares no more
// than IUIAutomation; taken from the DLL by name.
DECLARE_HANDLE(Node);
using NodeFromHandle = HRESULT(WINAPI*)(HWND, Node*);
using GetPropertyValue = HRESULT(WINAPI*)(Node, int, VARIANT*);
using NodeRelease = BOOL(WINAPI*)(Node);

void PrintVariant(const VARIANT& value)
{
    if (value.vt == VT_I4)
        std::printf("%ld", value.lVal);
    else if (value.vt == VT_BOOL)
        std::fputs(value.boolVal ? "true" : "false", stdout);
    else if (value.vt == VT_BSTR)
        PrintUtf8(value.bstrVal);
    else
        std::printf("(vt %d)", value.vt);
}

int Uia()
{
    HWND form = FindWindowW(L"Tamrivex.Form1", nullptr);
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!form || !core) {
        std::fputs("no window of class Tamrivex.Form1, or no uiautomationcore\n", stderr);
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const auto function = [&](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(core, name));
    };
    const auto fromHandle = reinterpret_cast<NodeFromHandle>(function("UiaNodeFromHandle"));
    const auto property = reinterpret_cast<GetPropertyValue>(function("UiaGetPropertyValue"));
    const auto release = reinterpret_cast<NodeRelease>(function("UiaNodeRelease"));
    Node node = nullptr;
    if (!fromHandle || !property || !release || FAILED(fromHandle(form, &node))) {
        std::fputs("UiaNodeFromHandle failed\n", stderr);
        return 1;
    }
    // Control type, name, IsDialog; full description; help text.
    const int ids[] = {30003, 30005, 30174, 30159, 30013};
    const char* after[] = {"|", "|", "\n", "\n", "\n"};
    for (int i = 0; i < 5; ++i) {
        VARIANT value{};
        if (FAILED(property(node, ids[i], &value)))
            std::fputs("(failed)", stdout);
        else
            PrintVariant(value);
        VariantClear(&value);
        std::fputs(after[i], stdout);
    }
    release(node);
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
    if (argc == 2 && std::wcscmp(argv[1], L"msaa-identity") == 0)
        return MsaaIdentity();
    if (argc == 4 && std::wcscmp(argv[1], L"refusing") == 0)
        return Refusing(argv[2], argv[3]);
    if (argc == 2 && std::wcscmp(argv[1], L"message-box") == 0)
        return MessageBoxText();
    if (argc == 2 && std::wcscmp(argv[1], L"uia") == 0)
        return Uia();
    std::fputs("usage: win32-helper message-font [EM] | menu-font [EM] | move-window X Y | msaa | "
               "msaa-identity | refusing DLL EXE | message-box | uia\n",
               stderr);
    return 2;
}
