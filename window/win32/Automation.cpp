#include "window/win32/Automation.h"

#include <uiautomationclient.h>
#include <uiautomationcore.h>

namespace tamrivex::win32 {

namespace {

// Not in MinGW-w64's uiautomationclient.h; its uiautomationcoreapi.h is not
// C++ (a parameter named new).
constexpr CONTROLTYPEID WindowControlType = 50032;
constexpr LONG UiaRootObjectId = -25;

using ReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

// UIAutomationCore, loaded when a client first asks (MinGW-w64 has no import
// library for it, and a start-up without a client never pays for it).
struct Core {
    ReturnProvider Return = nullptr;
    HostProvider Host = nullptr;
};

bool coreLoaded = false; // (the window's thread alone reads and writes it)

const Core& LoadCore()
{
    coreLoaded = true;
    static const Core core = [] {
        Core loaded;
        if (HMODULE module =
                LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            loaded.Return = reinterpret_cast<ReturnProvider>(
                reinterpret_cast<void*>(GetProcAddress(module, "UiaReturnRawElementProvider")));
            loaded.Host = reinterpret_cast<HostProvider>(
                reinterpret_cast<void*>(GetProcAddress(module, "UiaHostProviderFromHwnd")));
        }
        return loaded;
    }();
    return core;
}

HRESULT Text(const wchar_t* text, VARIANT* out)
{
    out->vt = VT_BSTR;
    out->bstrVal = SysAllocString(text);
    return out->bstrVal ? S_OK : E_OUTOFMEMORY;
}

class DialogProvider final : public IRawElementProviderSimple {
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
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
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
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* value) override
    {
        if (!value)
            return E_INVALIDARG;
        value->vt = VT_EMPTY; // the host's answer, for all but these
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
            wchar_t title[64];
            GetWindowTextW(form_, title, 64);
            return Text(title, value);
        }
        case UIA_FullDescriptionPropertyId:
        case UIA_HelpTextPropertyId:
            return Text(describe_(form_), value);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override
    {
        if (!host)
            return E_INVALIDARG;
        return host_(form_, host);
    }

private:
    ~DialogProvider() = default;

    LONG references_ = 1;
    HWND form_;
    HostProvider host_;
    const wchar_t* (*describe_)(HWND);
};

} // namespace

LRESULT AnswerAutomation(HWND form, WPARAM wParam, LPARAM lParam, const wchar_t* (*describe)(HWND))
{
    if (LONG(lParam) != UiaRootObjectId)
        return 0;
    const Core& core = LoadCore();
    if (!core.Return || !core.Host)
        return 0;
    auto* provider = new DialogProvider(form, core.Host, describe);
    const LRESULT answer = core.Return(form, wParam, lParam, provider);
    provider->Release(); // the answer holds its own reference
    return answer;
}

void EndAutomation(HWND form)
{
    if (coreLoaded && LoadCore().Return)
        LoadCore().Return(form, 0, 0, nullptr);
}

} // namespace tamrivex::win32
