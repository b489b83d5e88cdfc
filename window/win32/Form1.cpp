#include "window/win32/Form1.h"

#include "window/win32/Accessibility.h"
#include "window/win32/Automation.h"
#include "window/win32/Commands.h"
#include "window/win32/FittedFont.h"
#include "window/win32/FormState.h"
#include "window/win32/Placement.h"
#include "window/win32/Tooltip.h"

#include "window/Colours.h"
#include "window/FormDescription.h"
#include "window/LocalClock.h"
#include "window/TextLayout.h"

#include <commctrl.h>
#include <windowsx.h>

#include <climits>
#include <memory>
#include <string_view>

namespace tamrivex::win32 {

namespace {

constexpr wchar_t ClassName[] = L"Tamrivex.Form1";

struct WideText {
    wchar_t Text[MaxTextLength + 1] = {};
    explicit WideText(std::string_view utf8)
    {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), Text, MaxTextLength);
    }
    explicit WideText(std::u8string_view utf8)
        : WideText(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()))
    {
    }
};

COLORREF Resolve(form::ColourValue value)
{
    return form::IsSystemColour(value) ? GetSysColor(form::SystemColourIndex(value))
                                       : COLORREF(value);
}

form::Rgb ToRgb(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }
COLORREF ToColorRef(form::Rgb c) { return RGB(c.Red, c.Green, c.Blue); }

HBRUSH OnCtlColorStatic(const FormState& state, HDC dc, HWND label)
{
    const form::LabelDescription& description = DescriptionOf(label);
    COLORREF back = Resolve(description.BackColour);
    // A static control's own default text colour is the window text colour.
    const form::Rgb text = form::LabelTextColour(
        description, [](form::ColourValue value) { return ToRgb(Resolve(value)); },
        ToRgb(GetSysColor(COLOR_WINDOWTEXT)));
    SetTextColor(dc, ToColorRef(text));
    SetBkColor(dc, back);
    if (description.BackColour == form::White)
        return state.White;
    return GetSysColorBrush(form::SystemColourIndex(description.BackColour));
}

// Draws a label's text by the shared layout rule, in the colours the window
// gives it through WM_CTLCOLORSTATIC, cut at the box's edges.
void OnDrawItem(HWND form, const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(form, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(item.hwndItem)));
    FillRect(dc, &item.rcItem, brush);

    wchar_t text[MaxTextLength + 1];
    const std::u16string_view content = TextOf(item.hwndItem, text);

    FormState& state = *State(form);
    HGDIOBJ oldFont = SelectObject(dc, state.Font);
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;

    SetBkMode(dc, TRANSPARENT);
    const int shift = state.ShiftOf(item.hwndItem);
    const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    const form::FontEm em = state.FontEmOf(item.hwndItem);
    const int squeeze = form::PairSqueeze(em);
    const bool whole = form::LayOutText(
        content, width, height, em, form::Inset(state.LayoutDpi), state.SideMargin, MeasureIn(dc),
        [&](std::u16string_view line, bool ellipsis, int left, int baseline) {
            wchar_t drawn[MaxTextLength + 2];
            const size_t count = line.size();
            for (size_t i = 0; i < count; ++i)
                drawn[i] = wchar_t(line[i]);
            if (ellipsis)
                drawn[count] = wchar_t(form::Ellipsis);
            // In runs, so that a bracket after a comma stands where the layout measured it.
            form::ForEachRun({reinterpret_cast<const char16_t*>(drawn), count + (ellipsis ? 1 : 0)},
                             squeeze, MeasureIn(dc), [&](std::u16string_view run, double x) {
                                 ExtTextOutW(dc, item.rcItem.left + left - shift + int(x),
                                             item.rcItem.top + baseline, ETO_CLIPPED, &item.rcItem,
                                             reinterpret_cast<const wchar_t*>(run.data()),
                                             UINT(run.size()), nullptr);
                             });
        });
    (GetDlgCtrlID(item.hwndItem) == Label1Id ? state.Label1Cut : state.Label2Cut) = !whole;
    SetTextAlign(dc, oldAlign);
    SelectObject(dc, oldFont);
}

// The icons in this DPI's sizes: a shared icon keeps the size it was first
// loaded in, so these are the window's own, made from the icon's nearest
// image where none has the size.
void SetIcons(HWND form, FormState& state)
{
    const auto load = [&](int width, int height) {
        return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                             IMAGE_ICON, GetSystemMetricsForDpi(width, state.Dpi),
                                             GetSystemMetricsForDpi(height, state.Dpi), 0));
    };
    HICON small = load(SM_CXSMICON, SM_CYSMICON);
    HICON large = load(SM_CXICON, SM_CYICON);
    SendMessageW(form, WM_SETICON, ICON_SMALL, LPARAM(small));
    SendMessageW(form, WM_SETICON, ICON_BIG, LPARAM(large));
    DestroyIcon(state.SmallIcon); // no longer the window's
    DestroyIcon(state.LargeIcon);
    state.SmallIcon = small;
    state.LargeIcon = large;
}

// The form laid out again from where the window's corner is, on the
// monitor it is on.
void LayOutWhereItIs(HWND form, FormState& state)
{
    RECT window;
    GetWindowRect(form, &window);
    LayOutForm(form, state, {window.left, window.top}, window);
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The state is the window's from its first message to its last: made by
// CreateForm1, handed in through CreateWindowEx, taken over at WM_NCCREATE
// and freed at WM_NCDESTROY. (The messages a window may get before
// WM_NCCREATE, such as WM_GETMINMAXINFO, need none of it.)
LRESULT CALLBACK FormProcedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* maker = static_cast<std::unique_ptr<FormState>*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(form, GWLP_USERDATA, LONG_PTR(maker->release()));
    }
    FormState* state = State(form);
    if (!state)
        return DefWindowProcW(form, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        if (!state->Tooltip)
            CreateTooltip(form, *state);
        break;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOW)
            OnTooltipText(*state, *reinterpret_cast<NMTTDISPINFOW*>(lParam));
        return 0;
    case WM_KEYDOWN: {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        if (control && (wParam == 'C' || wParam == VK_INSERT)) {
            CopyFortune(form, *state);
            return 0;
        }
        if (wParam == VK_ESCAPE && !control &&
            GetKeyState(VK_SHIFT) >= 0) { // as a message box does
            SendMessageW(form, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    }
    case WM_GETOBJECT:
        // UI Automation's clients and MSAA's each get their own answer.
        if (const LRESULT answer = AnswerAutomation(form, wParam, lParam, DescribeForm))
            return answer;
        if (const LRESULT answer = AnswerGetObject(form, wParam, lParam, DescribeForm))
            return answer;
        break;
    case WM_CONTEXTMENU:
        // A right click on the title bar or the frame asks for the system
        // menu, which DefWindowProc opens.
        if (!FromKeyboard(lParam)) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client;
            ScreenToClient(form, &at);
            GetClientRect(form, &client);
            if (!PtInRect(&client, at))
                break;
        }
        ShowContextMenu(form, *state, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return LRESULT(OnCtlColorStatic(*state, HDC(wParam), HWND(lParam)));
    case WM_DRAWITEM:
        OnDrawItem(form, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_SYSCOLORCHANGE:
        // Every colour is looked up when drawn: drawing again follows the scheme.
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    case WM_SETTINGCHANGE:
        // The message font changed, or the work area did (a taskbar moved,
        // docked or resized): the form grows or shrinks with the font and
        // stays whole in the work area, from where its corner is.
        if (wParam == SPI_SETNONCLIENTMETRICS || wParam == SPI_SETWORKAREA)
            LayOutWhereItIs(form, *state);
        break;
    case WM_DISPLAYCHANGE:
        // The screen's resolution changed: laid out as a fresh start there
        // would be, the window and its frame whole on the screen. (A change
        // of DPI comes as WM_DPICHANGED.)
        LayOutWhereItIs(form, *state);
        break;
    case WM_DPICHANGED: {
        // The suggested rectangle's corner; the size is the form's own, since
        // the text scale may differ at the new DPI.
        state->Dpi = HIWORD(wParam);
        const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
        LayOutForm(form, *state, {suggested.left, suggested.top}, suggested);
        SetIcons(form, *state);
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    }
    case WM_DESTROY:
        EndAutomation(form);
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // The window's last message: after it, any answer an assistive tool
        // still holds finds no state, and says the window is gone.
        SetWindowLongPtrW(form, GWLP_USERDATA, 0);
        DeleteObject(state->Font);
        DestroyIcon(state->SmallIcon);
        DestroyIcon(state->LargeIcon);
        delete state;
        break; // DefWindowProc frees what the system keeps for the window
    }
    return DefWindowProcW(form, message, wParam, lParam);
}

HWND CreateLabel(HWND form, const form::LabelDescription& description, int id, HINSTANCE instance)
{
    // Owner-drawn: the text is kept whole (for assistive tools) and drawn in
    // whole lines. No WS_TABSTOP: a label never takes the focus.
    return CreateWindowExW(0, L"STATIC", WideText(description.CreationText).Text,
                           WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 0, 0, form,
                           reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
}

} // namespace

HWND CreateForm1(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1)); // the window sets its own per DPI
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    static_assert(form::Form1.BackColour == form::WindowBackground);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1); // follows the scheme
    windowClass.lpszClassName = ClassName;
    if (!RegisterClassExW(&windowClass))
        return nullptr;

    // The window takes it at WM_NCCREATE; where that never comes (a hook
    // refused the window first), it is freed here.
    auto made = std::make_unique<FormState>();
    HWND form = CreateWindowExW(FormExStyle, ClassName, WideText(form::Form1.Title).Text, FormStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                nullptr, instance, &made);
    if (!form)
        return nullptr;
    FormState* state = State(form);
    state->Dpi = GetDpiForWindow(form);
    // Label2 is the window's first child, Label1 its second.
    state->Label2 = CreateLabel(form, form::Label2, Label2Id, instance);
    state->Label1 = CreateLabel(form, form::Label1, Label1Id, instance);
    SetIcons(form, *state);

    // The client area's place scales with the DPI only; the frame is added
    // around it.
    const RECT client = ScaledRect(form::Form1.ClientArea, state->Dpi);
    LayOutForm(form, *state, CornerOfClientAt({client.left, client.top}, state->Dpi), client);
    return form;
}

bool Load(HWND form1)
{
    FormState* state = State(form1);
    const std::optional<ClockFields> clock = ReadClock();
    if (!clock)
        return false;
    const Reading reading = ComputeReading(*clock);
    SetWindowTextW(state->Label1, WideText(reading.VerdictText).Text);
    SetWindowTextW(state->Label2, WideText(reading.AttributeText).Text);
    // Laid out again for these texts: how many lines they take, where the
    // screen is small, sets the labels' heights.
    RECT window;
    GetWindowRect(form1, &window);
    LayOutForm(form1, *state, {window.left, window.top}, window);
    return true;
}

} // namespace tamrivex::win32
