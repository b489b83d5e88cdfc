#include "window/win32/Automation.h"

#include "window/win32/ComObject.h"

#include <uiautomationclient.h>
#include <uiautomationcore.h>

namespace tamrivex::win32 {

namespace {

// Not in MinGW-w64's uiautomationclient.h; its uiautomationcoreapi.h is not
// C++ (a parameter named new).
constexpr CONTROLTYPEID WindowControlType = 50032;
constexpr LONG UiaRootObjectId = -25;
constexpr HRESULT ElementNotAvailable = HRESULT(0x80040201); // UIA_E_ELEMENTNOTAVAILABLE

using ReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

// UIAutomationCore, loaded when a client first asks (MinGW-w64 has no import
// library for it, and a start-up without a client never pays for it).
struct Core {
    bool Loaded = false; // asked for: its functions, or nullptr where it has none
    ReturnProvider Return = nullptr;
    HostProvider Host = nullptr;
};

Core automationCore; // (the window's thread alone reads and writes it)

const Core& LoadCore()
{
    if (automationCore.Loaded)
        return automationCore;
    automationCore.Loaded = true;
    if (HMODULE module =
            LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        automationCore.Return = reinterpret_cast<ReturnProvider>(
            reinterpret_cast<void*>(GetProcAddress(module, "UiaReturnRawElementProvider")));
        automationCore.Host = reinterpret_cast<HostProvider>(
            reinterpret_cast<void*>(GetProcAddress(module, "UiaHostProviderFromHwnd")));
    }
    return automationCore;
}

HRESULT Text(const wchar_t* text, VARIANT* out)
{
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocString(text);
    return out->bstrVal ? S_OK : E_OUTOFMEMORY;
}

// Once the window is gone every answer is UIA_E_ELEMENTNOTAVAILABLE: a
// client may hold the provider past the window, and nothing of it is read.
class DialogProvider final : public ComObject<DialogProvider, IRawElementProviderSimple> {
public:
    DialogProvider(HWND form, HostProvider host, const wchar_t* (*describe)(HWND))
        : form_(form), host_(host), describe_(describe)
    {
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
            *out = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override
    {
        if (!options)
            return E_INVALIDARG;
        // Called on the window's thread, through COM, as its messages are.
        *options =
            ProviderOptions(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override
    {
        if (!pattern)
            return E_INVALIDARG;
        *pattern = nullptr; // none: a window of text only
        return Gone() ? ElementNotAvailable : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* value) override
    {
        if (!value)
            return E_INVALIDARG;
        value->vt = VT_EMPTY; // the host's answer, for all but these
        if (Gone())
            return ElementNotAvailable;
        switch (id) {
        case UIA_ControlTypePropertyId:
            value->vt = VT_I4;
            value->lVal = WindowControlType;
            return S_OK;
        case UIA_IsDialogPropertyId: // read out as a dialog is, from Windows 10 1809
            value->vt = VT_BOOL;
            value->boolVal = VARIANT_TRUE;
            return S_OK;
        case UIA_NamePropertyId: {
            wchar_t title[64] = {}; // left empty where the window gives none
            GetWindowTextW(form_, title, 64);
            return Text(title, value);
        }
        case UIA_FullDescriptionPropertyId:
        case UIA_HelpTextPropertyId: {
            const wchar_t* fortune = describe_(form_);
            return fortune ? Text(fortune, value) : ElementNotAvailable;
        }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override
    {
        if (!host)
            return E_INVALIDARG;
        *host = nullptr;
        return Gone() ? ElementNotAvailable : host_(form_, host);
    }

private:
    friend ComObject;
    ~DialogProvider() = default;
    bool Gone() const { return !IsWindow(form_); }

    HWND form_;
    HostProvider host_;
    const wchar_t* (*describe_)(HWND);
};

} // namespace

IRawElementProviderSimple* NewAutomationProvider(HWND form, const wchar_t* (*describe)(HWND))
{
    const Core& core = LoadCore();
    if (!core.Return || !core.Host)
        return nullptr;
    return new DialogProvider(form, core.Host, describe);
}

LRESULT AnswerAutomation(HWND form, WPARAM wParam, LPARAM lParam, const wchar_t* (*describe)(HWND))
{
    if (LONG(lParam) != UiaRootObjectId)
        return 0;
    IRawElementProviderSimple* provider = NewAutomationProvider(form, describe);
    if (!provider)
        return 0;
    const LRESULT answer = LoadCore().Return(form, wParam, lParam, provider);
    provider->Release(); // the answer holds its own reference
    return answer;
}

void EndAutomation(HWND form)
{
    if (automationCore.Loaded && automationCore.Return)
        automationCore.Return(form, 0, 0, nullptr);
}

} // namespace tamrivex::win32
