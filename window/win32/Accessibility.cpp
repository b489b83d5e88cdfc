#include "window/win32/Accessibility.h"

#include "window/win32/ComObject.h"
#include "window/win32/FortuneText.h"

#include <oleacc.h>
#include <oleauto.h>
#include <servprov.h>

#include <climits>
#include <utility>

namespace tamrivex::win32 {

// Interface ids by __uuidof: MinGW's import library for oleacc exports
// IID_IAccessible as a code thunk, not the GUID's bytes (LIBID_Accessibility
// too, hence its value here).

namespace {

constexpr GUID AccessibilityLibrary = {
    0x1ea4dbf0, 0x3c3b, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// True for the window itself, VT_I4 with 0; VT_I4 with 1 is a child element, and any other variant
// type counts as not self. The three overrides forward whatever fails this test.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Hands out a new BSTR, which the caller must free. An empty text still gives a valid BSTR and
// S_OK, but SysAllocString returns null for a null text, which would be reported here as
// E_OUTOFMEMORY, so check for null before calling.
HRESULT Text(const wchar_t* text, BSTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = SysAllocString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The standard object's children, in the order a reader reads them: from
// the top of the window down (the verdict, then the attributes), where the
// standard object walks the child windows as they were made, Label2 first.
// A snapshot of the standard enumeration, taken when made; a clone carries
// its own copy and its own place in it.
class ChildrenInReadingOrder final : public ComObject<ChildrenInReadingOrder, IEnumVARIANT> {
public:
    // Fewer than a window has of children: two labels.
    static constexpr ULONG MostChildren = 8;

    static ChildrenInReadingOrder* Of(IEnumVARIANT* standard)
    {
        auto* children = new ChildrenInReadingOrder();
        standard->Reset();
        ULONG fetched = 0;
        standard->Next(MostChildren, children->children_, &fetched);
        children->count_ = fetched <= MostChildren ? fetched : 0;
        // Insertion by top edge: stable, and there are few.
        for (ULONG i = 1; i < children->count_; ++i)
            for (ULONG j = i;
                 j > 0 && TopOf(children->children_[j]) < TopOf(children->children_[j - 1]); --j)
                std::swap(children->children_[j], children->children_[j - 1]);
        return children;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IEnumVARIANT))
            return E_NOINTERFACE;
        *out = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override
    {
        if (!out)
            return E_INVALIDARG;
        ULONG given = 0;
        for (; given < count && next_ < count_; ++given, ++next_) {
            VariantInit(&out[given]);
            VariantCopy(&out[given], &children_[next_]);
        }
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        const ULONG left = count_ - next_;
        next_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override
    {
        if (!out)
            return E_INVALIDARG;
        auto* clone = new ChildrenInReadingOrder();
        for (ULONG i = 0; i < count_; ++i)
            VariantCopy(&clone->children_[i], &children_[i]);
        clone->count_ = count_;
        clone->next_ = next_;
        *out = clone;
        return S_OK;
    }

private:
    friend ComObject;
    ChildrenInReadingOrder()
    {
        for (VARIANT& child : children_)
            VariantInit(&child);
    }
    ~ChildrenInReadingOrder()
    {
        for (VARIANT& child : children_)
            VariantClear(&child);
    }

    // A child window's top edge on the screen; a child that is no window
    // (none here) keeps its place at the top.
    static LONG TopOf(const VARIANT& child)
    {
        if (child.vt != VT_DISPATCH || !child.pdispVal)
            return LONG_MIN;
        IOleWindow* window = nullptr;
        HWND handle = nullptr;
        if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IOleWindow),
                                                     reinterpret_cast<void**>(&window)))) {
            window->GetWindow(&handle);
            window->Release();
        }
        RECT rect{};
        return handle && GetWindowRect(handle, &rect) ? rect.top : LONG_MIN;
    }

    VARIANT children_[MostChildren];
    ULONG count_ = 0;
    ULONG next_ = 0;
};

// The standard object with the dialog's role, name and description. COM
// identity kept: every interface it hands out is its own, so QueryInterface
// through any of them comes back here; what the standard object does for
// them (its window, its services) is forwarded; its children as IEnumVARIANT
// come in reading order.
// Once the window is gone every answer is RPC_E_DISCONNECTED, as a proxy's
// is for an object whose server went away: nothing of the window is read.
class DialogClient final
    : public ComObject<DialogClient, IAccessible, IEnumVARIANT, IOleWindow, IServiceProvider> {
public:
    DialogClient(HWND form, IAccessible* standard, const wchar_t* (*describe)(HWND))
        : form_(form), standard_(standard), describe_(describe)
    {
        IEnumVARIANT* standardChildren = nullptr;
        if (SUCCEEDED(standard_->QueryInterface(__uuidof(IEnumVARIANT),
                                                reinterpret_cast<void**>(&standardChildren)))) {
            children_ = ChildrenInReadingOrder::Of(standardChildren);
            standardChildren->Release();
        }
        standard_->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void**>(&window_));
        standard_->QueryInterface(__uuidof(IServiceProvider), reinterpret_cast<void**>(&services_));
        // IDispatch callers reach the overrides through the interface's type
        // description (oleacc's registered type library): the standard
        // object's own Invoke would answer with its role and name.
        ITypeLib* library = nullptr;
        if (SUCCEEDED(LoadRegTypeLib(AccessibilityLibrary, 1, 1, 0, &library))) {
            library->GetTypeInfoOfGuid(__uuidof(IAccessible), &type_);
            library->Release();
        }
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Each of the four interfaces brings its own IUnknown base, so the cast has to pick one.
        // It must be the same one every time, since COM clients compare IUnknown pointers to tell
        // whether two objects are one.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *out = static_cast<IAccessible*>(this);
        else if (iid == __uuidof(IEnumVARIANT) && children_)
            *out = static_cast<IEnumVARIANT*>(this);
        else if (iid == __uuidof(IOleWindow) && window_)
            *out = static_cast<IOleWindow*>(this);
        else if (iid == __uuidof(IServiceProvider) && services_)
            *out = static_cast<IServiceProvider*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_INVALIDARG;
        *count = type_ ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (!info)
            return E_INVALIDARG;
        *info = nullptr;
        if (index != 0 || !type_)
            return DISP_E_BADINDEX;
        // The caller gets a reference of its own to release; type_ keeps the one the destructor
        // gives back.
        type_->AddRef();
        *info = type_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override
    {
        // No check for the window here: names are looked up in the type description alone.
        return type_ ? DispGetIDsOfNames(type_, names, count, ids) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        if (Gone())
            return RPC_E_DISCONNECTED;
        if (!type_)
            return E_NOTIMPL;
        // DispInvoke calls through the vtable that type_ describes, hence the cast to IAccessible.
        // A script asking for accName therefore lands in get_accName below and gets the title.
        return DispInvoke(static_cast<IAccessible*>(this), type_, id, flags, params, result,
                          exception, argument);
    }

    // IEnumVARIANT: the standard object's children, in reading order
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override
    {
        // The position in the enumeration is kept by the one enumerator in children_, so all
        // holders of this object share it; Clone is the way to get a separate one.
        return Gone() ? RPC_E_DISCONNECTED : children_->Next(count, out, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        return Gone() ? RPC_E_DISCONNECTED : children_->Skip(count);
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        return Gone() ? RPC_E_DISCONNECTED : children_->Reset();
    }
    // (A clone is an enumerator of its own, with an identity of its own.)
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override
    {
        return Gone() ? RPC_E_DISCONNECTED : children_->Clone(out);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override
    {
        return Gone() ? RPC_E_DISCONNECTED : window_->GetWindow(out);
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override
    {
        return Gone() ? RPC_E_DISCONNECTED : window_->ContextSensitiveHelp(enter);
    }

    // IServiceProvider: a service is an object of its own, as on the standard object
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override
    {
        return Gone() ? RPC_E_DISCONNECTED : services_->QueryService(service, iid, out);
    }

    // IAccessible: ours
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!IsSelf(child))
            return Gone() ? RPC_E_DISCONNECTED : standard_->get_accRole(child, role);
        // Tested before the out pointer, so a vanished window is reported as such even to a caller
        // that passed null.
        if (Gone())
            return RPC_E_DISCONNECTED;
        if (!role)
            return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_DIALOG;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!IsSelf(child))
            return Gone() ? RPC_E_DISCONNECTED : standard_->get_accName(child, name);
        if (Gone())
            return RPC_E_DISCONNECTED;
        wchar_t title[64] = {}; // left empty where the window gives none
        // The 64 includes the terminator: a title of 70 characters comes out as its first 63. It
        // is read at each call, so a changed title shows at once.
        GetWindowTextW(form_, title, 64);
        return Text(title, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!IsSelf(child))
            return Gone() ? RPC_E_DISCONNECTED : standard_->get_accDescription(child, description);
        // Null covers two cases: the window is gone, or it still exists but its state has already
        // been freed. Both are answered as disconnected, and Text never sees a null.
        const wchar_t* fortune = Gone() ? nullptr : describe_(form_);
        return fortune ? Text(fortune, description) : RPC_E_DISCONNECTED;
    }

    // IAccessible: the standard object's
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accKeyboardShortcut(child, shortcut);
    }
    // Where the standard object answers CHILDID_SELF, here or in accHitTest, the client takes it
    // to mean the object it asked, which is this one, so its next question reaches the overrides.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override
    {
        return Gone() ? RPC_E_DISCONNECTED
                      : standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->accDoDefaultAction(child);
    }
    // Whatever the standard object does with the new name, get_accName for the window itself goes
    // on answering with the title.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return Gone() ? RPC_E_DISCONNECTED : standard_->put_accValue(child, value);
    }

private:
    // Release in the base deletes the object as a DialogClient, and the destructor is private so
    // that nothing else can.
    friend ComObject;
    bool Gone() const { return !IsWindow(form_); }

    // Every successful QueryInterface in the constructor took a reference of its own, so each
    // pointer is released separately. Only standard_ is sure to be set.
    ~DialogClient()
    {
        if (type_)
            type_->Release();
        if (services_)
            services_->Release();
        if (window_)
            window_->Release();
        if (children_)
            children_->Release();
        standard_->Release();
    }

    HWND form_;
    IAccessible* standard_;
    // Called at each request for the description, not when the object is made, so the text follows
    // the window's present state.
    const wchar_t* (*describe_)(HWND);
    // This and the next two are null where the standard object lacks the interface; they are set
    // only in the constructor.
    IEnumVARIANT* children_ = nullptr;
    IOleWindow* window_ = nullptr;
    IServiceProvider* services_ = nullptr;
    ITypeInfo* type_ = nullptr;
};

} // namespace

// The text returned lives in one static object that the next call overwrites, so callers copy it
// before asking again, as Text does with SysAllocString.
const wchar_t* DescribeForm(HWND form)
{
    const FormState* state = State(form);
    if (!state)
        return nullptr;
    static FortuneText described(*state);
    // The initialiser above runs on the first call only; this assignment is what brings later
    // calls up to date.
    described = FortuneText(*state);
    return described.Text;
}

LRESULT AnswerGetObject(HWND form, WPARAM wParam, LPARAM lParam, const wchar_t* (*describe)(HWND))
{
    // Object ids are negative 32-bit numbers. OBJID_CLIENT is -4, which may arrive in a 64-bit
    // lParam as 0x00000000FFFFFFFC; comparing the low 32 bits matches it with or without sign
    // extension.
    if (LONG(lParam) != OBJID_CLIENT)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(form, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))))
        return 0;
    // Starts with one reference, held here, and now owns standard, which must not be released in
    // this function.
    auto* client = new DialogClient(form, standard, describe);
    const LRESULT answer =
        LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(client));
    // Had the call failed without taking a reference, this would bring the count from 1 to 0 and
    // free the wrapper together with the standard object.
    client->Release(); // LresultFromObject holds its own reference
    return answer;
}

} // namespace tamrivex::win32
