// Windows chores for the tests under Wine.
//   win32-helper message-font [EM]  print the message font's em in pixels;
//                                   with EM, set it (and tell every window)
//   win32-helper menu-font [EM]     the same for the menus' font
//   win32-helper move-window X Y    move the program's window's top-left
//                                   corner there, as a user dragging it does
//   win32-helper msaa               what an MSAA client (a screen reader) gets
//                                   for the client area of the program's
//                                   window: role|name|description, then
//                                   how many children it has, and each one's
//                                   text in the order AccessibleChildren gives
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
//   win32-helper uia-client         the same through IUIAutomation, as
//                                   Narrator reads it; exit status 3 where
//                                   the system has no CUIAutomation
//   win32-helper uia-opened SECONDS with IUIAutomation, a handler for windows
//                                   opening anywhere on the desktop; prints
//                                   "listening", then the name of the first
//                                   window of the program's class to open
//   win32-helper frame              the program's window: its rectangle, its
//                                   frame as DWM gives it, its monitor's work
//                                   area, its DPI, its message font's em and
//                                   its labels' boxes
//   win32-helper display W H        change the display's resolution, as the
//                                   display settings do (Windows then tells
//                                   every window: WM_DISPLAYCHANGE)
//   win32-helper after-destruction  in this process, the program's window and
//                                   its MSAA and UI Automation answers, held
//                                   past the window: what they say before
//                                   and after it is destroyed
#include <windows.h>

#include <dwmapi.h>
#include <oleacc.h>
#include <servprov.h>
#include <uiautomationcore.h>

#include "window/win32/Accessibility.h"
#include "window/win32/Automation.h"
#include "window/win32/ComObject.h"
#include "window/win32/Form1.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>

// IUIAutomation and the little of it used here: MinGW-w64's headers declare
// none of it. The interfaces' slots are in the order Windows' IDL gives;
// those not called are placeholders. (Outside the anonymous namespace: there
// the compiler, seeing no class that implements them, takes their calls for
// unreachable.)
namespace client {

constexpr CLSID CUIAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID AutomationId = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr IID EventHandlerId = {
    0x146c3c17, 0xf12e, 0x4e22, {0x8c, 0x27, 0xf8, 0x94, 0xb9, 0xb7, 0x9c, 0x69}};
constexpr int WindowOpenedEventId = 20016; // UIA_Window_WindowOpenedEventId
constexpr int TreeScopeSubtree = 7;        // the element, its children and their descendants
constexpr int ControlTypeProperty = 30003, NameProperty = 30005, HelpTextProperty = 30013,
              FullDescriptionProperty = 30159, IsDialogProperty = 30174,
              NativeWindowHandleProperty = 30020;

struct Element : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(void*) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirst(int, void*, void*) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll(int, void*, void*) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(int, void*, void*, void*) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(int, void*, void*, void*) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(void*, void*) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(int property, BOOL ignoreDefault,
                                                                VARIANT* value) = 0;
};

struct EventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE HandleAutomationEvent(Element* sender, int event) = 0;
};

struct Automation : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CompareElements(Element*, Element*, BOOL*) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(SAFEARRAY*, SAFEARRAY*, BOOL*) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElement(Element** root) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window, Element** element) = 0;
    // ElementFromPoint .. CreateNotCondition: 25 slots not called here.
    virtual void Unused0() = 0;
    virtual void Unused1() = 0;
    virtual void Unused2() = 0;
    virtual void Unused3() = 0;
    virtual void Unused4() = 0;
    virtual void Unused5() = 0;
    virtual void Unused6() = 0;
    virtual void Unused7() = 0;
    virtual void Unused8() = 0;
    virtual void Unused9() = 0;
    virtual void Unused10() = 0;
    virtual void Unused11() = 0;
    virtual void Unused12() = 0;
    virtual void Unused13() = 0;
    virtual void Unused14() = 0;
    virtual void Unused15() = 0;
    virtual void Unused16() = 0;
    virtual void Unused17() = 0;
    virtual void Unused18() = 0;
    virtual void Unused19() = 0;
    virtual void Unused20() = 0;
    virtual void Unused21() = 0;
    virtual void Unused22() = 0;
    virtual void Unused23() = 0;
    virtual void Unused24() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddAutomationEventHandler(int event, Element* element,
                                                                int scope, IUnknown* cache,
                                                                EventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAutomationEventHandler(int event, Element* element,
                                                                   EventHandler* handler) = 0;
};

} // namespace client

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
    // The standard object's children: the window's two static texts, named
    // by their texts, in the order a screen reader walks them
    // (AccessibleChildren, by the object's IEnumVARIANT).
    long count = 0;
    client->get_accChildCount(&count);
    std::printf("%ld children\n", count);
    VARIANT children[8];
    long got = 0;
    if (count > 0 && count <= 8 &&
        SUCCEEDED(AccessibleChildren(client, 0, count, children, &got))) {
        for (long i = 0; i < got; ++i) {
            IAccessible* child = nullptr;
            if (children[i].vt == VT_DISPATCH && children[i].pdispVal &&
                SUCCEEDED(children[i].pdispVal->QueryInterface(__uuidof(IAccessible),
                                                               reinterpret_cast<void**>(&child)))) {
                // (Wine's window objects give no name: the window's text.)
                HWND window = nullptr;
                wchar_t text[512] = {};
                if (SUCCEEDED(WindowFromAccessibleObject(child, &window)) && window)
                    GetWindowTextW(window, text, 512);
                PrintUtf8(text);
                std::fputs("\n", stdout);
                child->Release();
            } else {
                std::printf("child %ld\n", children[i].vt == VT_I4 ? children[i].lVal : -1L);
            }
            VariantClear(&children[i]);
        }
    }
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

// The client object, or its HRESULT printed: "CUIAutomation: 0x80040154".
client::Automation* CreateAutomation()
{
    client::Automation* automation = nullptr;
    const HRESULT made =
        CoCreateInstance(client::CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, client::AutomationId,
                         reinterpret_cast<void**>(&automation));
    if (FAILED(made)) {
        std::printf("CUIAutomation: 0x%08lx\n", static_cast<unsigned long>(made));
        return nullptr;
    }
    return automation;
}

// A property's value as a client reads it: by GetCurrentPropertyValue, or,
// where that is refused, by GetCurrentPropertyValueEx, which the former is on
// Windows with the default value kept. Prints "failed 0x..." where both are.
void PrintProperty(client::Element* element, const char* label, int property, bool plain)
{
    VARIANT value{};
    const HRESULT read = plain ? element->GetCurrentPropertyValue(property, &value)
                               : element->GetCurrentPropertyValueEx(property, FALSE, &value);
    std::printf("%s: ", label);
    if (FAILED(read))
        std::printf("failed 0x%08lx", static_cast<unsigned long>(read));
    else
        PrintVariant(value);
    std::fputs("\n", stdout);
    VariantClear(&value);
}

// Which of the two reads: "GetCurrentPropertyValue: 0x...", its answer.
bool PlainReads(client::Element* element)
{
    VARIANT value{};
    const HRESULT read = element->GetCurrentPropertyValue(client::NameProperty, &value);
    VariantClear(&value);
    std::printf("GetCurrentPropertyValue: 0x%08lx\n", static_cast<unsigned long>(read));
    return read != E_NOTIMPL;
}

int UiaClient()
{
    HWND form = FindWindowW(L"Tamrivex.Form1", nullptr);
    if (!form) {
        std::fputs("no window of class Tamrivex.Form1\n", stderr);
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    client::Automation* automation = CreateAutomation();
    if (!automation)
        return 3;
    client::Element* element = nullptr;
    const HRESULT found = automation->ElementFromHandle(form, &element);
    if (FAILED(found) || !element) {
        std::printf("ElementFromHandle: failed 0x%08lx\n", static_cast<unsigned long>(found));
        return 1;
    }
    const bool plain = PlainReads(element);
    PrintProperty(element, "ControlType", client::ControlTypeProperty, plain);
    PrintProperty(element, "IsDialog", client::IsDialogProperty, plain);
    PrintProperty(element, "Name", client::NameProperty, plain);
    PrintProperty(element, "FullDescription", client::FullDescriptionProperty, plain);
    PrintProperty(element, "HelpText", client::HelpTextProperty, plain);
    element->Release();
    automation->Release();
    return 0;
}

// Keeps the first window of the program's class that opens, for the main
// thread to read (UI Automation calls its handlers on threads of its own).
class OpenedHandler final : public tamrivex::win32::ComObject<OpenedHandler, client::EventHandler> {
public:
    HANDLE Opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    client::Element* Window = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid != __uuidof(IUnknown) && iid != client::EventHandlerId)
            return E_NOINTERFACE;
        *out = static_cast<client::EventHandler*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(client::Element* sender, int event) override
    {
        if (event != client::WindowOpenedEventId || !sender)
            return S_OK;
        VARIANT handle{};
        wchar_t className[64] = {};
        if (SUCCEEDED(sender->GetCurrentPropertyValueEx(client::NativeWindowHandleProperty, FALSE,
                                                        &handle)) &&
            handle.vt == VT_I4)
            GetClassNameW(reinterpret_cast<HWND>(LONG_PTR(handle.lVal)), className, 64);
        if (std::wcscmp(className, L"Tamrivex.Form1") == 0 &&
            InterlockedCompareExchangePointer(reinterpret_cast<void**>(&Window), sender, nullptr) ==
                nullptr) {
            sender->AddRef();
            SetEvent(Opened);
        }
        return S_OK;
    }

private:
    friend ComObject;
    ~OpenedHandler()
    {
        if (Window)
            Window->Release();
        CloseHandle(Opened);
    }
};

int UiaOpened(const wchar_t* seconds)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    client::Automation* automation = CreateAutomation();
    if (!automation)
        return 3;
    client::Element* root = nullptr;
    const HRESULT rooted = automation->GetRootElement(&root);
    if (FAILED(rooted) || !root) {
        std::printf("GetRootElement: failed 0x%08lx\n", static_cast<unsigned long>(rooted));
        return 1;
    }
    auto* handler = new OpenedHandler;
    const HRESULT added = automation->AddAutomationEventHandler(
        client::WindowOpenedEventId, root, client::TreeScopeSubtree, nullptr, handler);
    if (FAILED(added)) {
        std::printf("AddAutomationEventHandler: failed 0x%08lx\n",
                    static_cast<unsigned long>(added));
        return 1;
    }
    std::puts("listening");
    std::fflush(stdout);
    if (WaitForSingleObject(handler->Opened, DWORD(std::wcstol(seconds, nullptr, 10)) * 1000) ==
        WAIT_OBJECT_0)
        PrintProperty(handler->Window, "WindowOpened", client::NameProperty, false);
    else
        std::printf("WindowOpened: none within %ls s\n", seconds);
    automation->RemoveAutomationEventHandler(client::WindowOpenedEventId, root, handler);
    handler->Release();
    root->Release();
    automation->Release();
    return 0;
}

int Display(const wchar_t* width, const wchar_t* height)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = DWORD(std::wcstol(width, nullptr, 10));
    mode.dmPelsHeight = DWORD(std::wcstol(height, nullptr, 10));
    const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL) {
        std::fprintf(stderr, "ChangeDisplaySettingsExW: %ld\n", result);
        return 1;
    }
    return 0;
}

int Frame()
{
    // In physical pixels, as the program sees them: a process unaware of DPI
    // gets every figure scaled to 96 DPI (Wine 10 does so too).
    SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    HWND form = FindWindowW(L"Tamrivex.Form1", nullptr);
    if (!form) {
        std::fputs("no window of class Tamrivex.Form1\n", stderr);
        return 1;
    }
    const auto print = [](const char* label, const RECT& r) {
        std::printf("%s %ld,%ld %ldx%ld\n", label, r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
    };
    RECT window{};
    GetWindowRect(form, &window);
    print("window", window);
    RECT frame{};
    const HRESULT bounds =
        DwmGetWindowAttribute(form, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame);
    if (SUCCEEDED(bounds))
        print("frame", frame);
    else
        std::printf("frame: DwmGetWindowAttribute failed 0x%08lx\n",
                    static_cast<unsigned long>(bounds));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST), &monitor);
    print("work", monitor.rcWork);
    std::printf("dpi %u\n", GetDpiForWindow(form));
    // The message font's em as the program reads it, at its window's DPI
    // (Wine 10 scales the one set at 96 DPI; Wine 8 does not).
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                               GetDpiForWindow(form));
    std::printf("message-font %ld\n", metrics.lfMessageFont.lfHeight < 0
                                          ? -metrics.lfMessageFont.lfHeight
                                          : metrics.lfMessageFont.lfHeight);
    // The labels' boxes on the screen (Label1 is child 1, Label2 child 2).
    for (int id : {1, 2}) {
        RECT box{};
        GetWindowRect(GetDlgItem(form, id), &box);
        print(id == 1 ? "label1" : "label2", box);
    }
    return 0;
}

// The program's own window, made here: its accessible objects are held past
// its destruction, as a client may hold them, and asked again.
int AfterDestruction()
{
    CoInitialize(nullptr);
    HWND form = tamrivex::win32::CreateForm1(GetModuleHandleW(nullptr));
    if (!form || !tamrivex::win32::Load(form)) {
        std::fputs("the window could not be made\n", stderr);
        return 1;
    }
    IAccessible* msaa = nullptr;
    if (FAILED(AccessibleObjectFromWindow(form, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&msaa)))) {
        std::fputs("no accessible object for the client area\n", stderr);
        return 1;
    }
    IRawElementProviderSimple* uia =
        tamrivex::win32::NewAutomationProvider(form, tamrivex::win32::DescribeForm);
    if (!uia) {
        std::fputs("no UI Automation provider\n", stderr);
        return 1;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const auto ask = [&](const char* when) {
        BSTR description = nullptr, name = nullptr;
        VARIANT full{}, role{};
        IRawElementProviderSimple* host = nullptr;
        const HRESULT answers[] = {msaa->get_accDescription(self, &description),
                                   msaa->get_accName(self, &name), msaa->get_accRole(self, &role),
                                   uia->GetPropertyValue(30159, &full),
                                   uia->get_HostRawElementProvider(&host)};
        std::printf("%s:", when);
        for (HRESULT answer : answers)
            std::printf(" 0x%08lx", static_cast<unsigned long>(answer));
        // Both give the fortune whole while the window is there.
        const bool same = description && full.vt == VT_BSTR &&
                          std::wcscmp(description, full.bstrVal) == 0 &&
                          std::wcsstr(description, L"\r\n");
        std::printf("%s\n", same ? ", the fortune from both" : "");
        SysFreeString(description);
        SysFreeString(name);
        VariantClear(&full);
        if (host)
            host->Release();
    };
    ask("while open");
    DestroyWindow(form);
    ask("destroyed");
    uia->Release();
    msaa->Release();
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
    if (argc == 2 && std::wcscmp(argv[1], L"uia-client") == 0)
        return UiaClient();
    if (argc == 3 && std::wcscmp(argv[1], L"uia-opened") == 0)
        return UiaOpened(argv[2]);
    if (argc == 2 && std::wcscmp(argv[1], L"frame") == 0)
        return Frame();
    if (argc == 4 && std::wcscmp(argv[1], L"display") == 0)
        return Display(argv[2], argv[3]);
    if (argc == 2 && std::wcscmp(argv[1], L"after-destruction") == 0)
        return AfterDestruction();
    std::fputs("usage: win32-helper message-font [EM] | menu-font [EM] | move-window X Y | msaa | "
               "msaa-identity | refusing DLL EXE | message-box | uia | uia-client | "
               "uia-opened SECONDS | frame | display W H | after-destruction\n",
               stderr);
    return 2;
}
