#include "window/win32/Form1.h"

#include "window/win32/Accessibility.h"

#include "engine/Clock.h"
#include "window/Colours.h"
#include "window/Fortune.h"
#include "window/FormDescription.h"
#include "window/TextLayout.h"

#include <commctrl.h>
#include <windowsx.h>

#include <climits>
#include <string_view>

namespace tamrivex::win32 {

namespace {

constexpr wchar_t ClassName[] = L"Tamrivex.Form1";
constexpr int Label1Id = 1;
constexpr int Label2Id = 2;
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FormExStyle = 0;

struct FormState {
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Tooltip = nullptr; // made the first time the pointer comes over the window
    bool Label1Cut = false; // as last drawn
    bool Label2Cut = false;
    HFONT Font = nullptr; // the labels', and their tooltips'
    int Em = 0;           // its em in pixels
    UINT Dpi = USER_DEFAULT_SCREEN_DPI;
    HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
};

FormState* State(HWND form) { return reinterpret_cast<FormState*>(GetWindowLongPtrW(form, GWLP_USERDATA)); }

// Every text here is short. Fixed buffers keep the C++ library's string and
// exception machinery out of the program, and much of its size with them.
constexpr int MaxTextLength = 256;

// UTF-8 never takes fewer bytes than UTF-16 takes code units.
constexpr bool EveryTextFits()
{
    for (std::u8string_view text : VerdictTexts)
        if (text.size() > MaxTextLength)
            return false;
    for (std::u8string_view text : AttributeTexts)
        if (text.size() > MaxTextLength)
            return false;
    return true;
}
static_assert(EveryTextFits());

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

RECT ScaledRect(form::TwipsRect r, UINT dpi)
{
    const form::PixelRect p = r.Pixels(int(dpi));
    return {p.X, p.Y, p.X + p.Width, p.Y + p.Height};
}

COLORREF Resolve(form::ColourValue value)
{
    return form::IsSystemColour(value) ? GetSysColor(form::SystemColourIndex(value))
                                       : COLORREF(value);
}

form::Rgb ToRgb(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }
COLORREF ToColorRef(form::Rgb c) { return RGB(c.Red, c.Green, c.Blue); }

bool FontExists(HDC dc, const wchar_t* face)
{
    LOGFONTW query{};
    query.lfCharSet = SHIFTJIS_CHARSET;
    wcsncpy_s(query.lfFaceName, face, _TRUNCATE);
    bool found = false;
    EnumFontFamiliesExW(
        dc, &query,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        LPARAM(&found), 0);
    return found;
}

LOGFONTW MessageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    return metrics.lfMessageFont;
}

// The em of the system's message font at this DPI, in pixels. A negative
// height is the em itself; a positive one is the cell's, leading included.
int DesktopEm(UINT dpi)
{
    const LOGFONTW message = MessageFont(dpi);
    if (message.lfHeight < 0)
        return -message.lfHeight;
    HFONT font = CreateFontIndirectW(&message);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return int(metrics.tmHeight - metrics.tmInternalLeading);
}

// The system's message font at this DPI, with this em, in a face that has
// Japanese glyphs.
HFONT CreateJapaneseUiFont(UINT dpi, int em)
{
    LOGFONTW font = MessageFont(dpi);
    font.lfHeight = -em;
    font.lfCharSet = SHIFTJIS_CHARSET;
    HDC screen = GetDC(nullptr);
    for (const wchar_t* face : {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"IPAexGothic",
                                L"IPAGothic", L"Noto Sans CJK JP"}) {
        if (FontExists(screen, face)) {
            wcsncpy_s(font.lfFaceName, face, _TRUNCATE);
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return CreateFontIndirectW(&font);
}

const form::LabelDescription& DescriptionOf(HWND label)
{
    return GetDlgCtrlID(label) == Label1Id ? form::Label1 : form::Label2;
}

void PlaceLabels(const FormState& state)
{
    for (HWND label : {state.Label1, state.Label2}) {
        RECT box = ScaledRect(DescriptionOf(label).Bounds, state.Dpi);
        SetWindowPos(label, nullptr, box.left, box.top, box.right - box.left,
                     box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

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

// The selected font's em (as it was made: tmHeight less tmInternalLeading
// can be a pixel off) and the top of its ideographic em box (OpenType's
// typographic ascender), in pixels.
form::FontEm EmOf(HDC dc, int em)
{
    OUTLINETEXTMETRICW outline{};
    outline.otmSize = sizeof outline;
    if (GetOutlineTextMetricsW(dc, sizeof outline, &outline))
        return {double(em), double(outline.otmAscent)};
    return {double(em), form::UsualEmBoxAscent * em};
}

std::u16string_view TextOf(HWND label, wchar_t (&buffer)[MaxTextLength + 1])
{
    const int length = GetWindowTextW(label, buffer, MaxTextLength + 1);
    return {reinterpret_cast<const char16_t*>(buffer), size_t(length)};
}

auto MeasureIn(HDC dc)
{
    return [dc](std::u16string_view s) {
        SIZE size{};
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(s.data()), int(s.size()), &size);
        return int(size.cx);
    };
}

// One font for both labels: the message font's em, or the largest below it
// (down to the floor) at which the verdict and the attributes show whole.
// The tooltip takes the new font before the old one goes.
void FitFont(FormState& state)
{
    wchar_t verdict[MaxTextLength + 1], attribute[MaxTextLength + 1];
    const std::u16string_view texts[] = {TextOf(state.Label1, verdict), TextOf(state.Label2, attribute)};
    const RECT boxes[] = {ScaledRect(form::Label1.Bounds, state.Dpi), ScaledRect(form::Label2.Bounds, state.Dpi)};
    HDC screen = GetDC(nullptr);
    const int em = form::FittingEm(DesktopEm(state.Dpi), form::FloorEm(int(state.Dpi)), [&](int em) {
        HFONT font = CreateJapaneseUiFont(state.Dpi, em);
        HGDIOBJ old = SelectObject(screen, font);
        bool fits = true;
        for (int i = 0; i < 2 && fits; ++i)
            fits = form::FitsWhole(texts[i], boxes[i].right - boxes[i].left, boxes[i].bottom - boxes[i].top,
                                   EmOf(screen, em), MeasureIn(screen));
        SelectObject(screen, old);
        DeleteObject(font);
        return fits;
    });
    ReleaseDC(nullptr, screen);

    HFONT old = state.Font;
    state.Font = CreateJapaneseUiFont(state.Dpi, em);
    state.Em = em;
    if (state.Tooltip)
        SendMessageW(state.Tooltip, WM_SETFONT, WPARAM(state.Font), FALSE);
    if (old)
        DeleteObject(old);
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
    const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    const bool whole = form::LayOutText(
        content, width, height, EmOf(dc, state.Em), MeasureIn(dc),
        [&](std::u16string_view line, bool ellipsis, int baseline) {
            wchar_t drawn[MaxTextLength + 2];
            const size_t count = line.size();
            for (size_t i = 0; i < count; ++i)
                drawn[i] = wchar_t(line[i]);
            if (ellipsis)
                drawn[count] = wchar_t(form::Ellipsis);
            ExtTextOutW(dc, item.rcItem.left, item.rcItem.top + baseline, ETO_CLIPPED, &item.rcItem,
                        drawn, UINT(count + (ellipsis ? 1 : 0)), nullptr);
        });
    (GetDlgCtrlID(item.hwndItem) == Label1Id ? state.Label1Cut : state.Label2Cut) = !whole;
    SetTextAlign(dc, oldAlign);
    SelectObject(dc, oldFont);
}

// The fortune as the clipboard and assistive tools take it: the verdict, a
// line break, the attribute text.
struct Fortune {
    wchar_t Text[2 * MaxTextLength + 3];
    int Length;
    explicit Fortune(const FormState& state)
    {
        wchar_t verdict[MaxTextLength + 1], attributes[MaxTextLength + 1];
        const wchar_t* end = form::WriteFortune(TextOf(state.Label1, verdict), TextOf(state.Label2, attributes),
                                                u"\r\n", Text);
        Length = int(end - Text);
        Text[Length] = L'\0';
    }
};

const wchar_t* DescribeForm(HWND form)
{
    static Fortune described(*State(form));
    described = Fortune(*State(form));
    return described.Text;
}

void CopyFortune(HWND form, const FormState& state)
{
    const Fortune whole(state);
    const wchar_t* fortune = whole.Text;
    const int length = whole.Length;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(length + 1) * sizeof(wchar_t));
    if (!memory)
        return;
    auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
    for (int i = 0; i < length; ++i)
        copy[i] = fortune[i];
    copy[length] = L'\0';
    GlobalUnlock(memory);
    if (OpenClipboard(form)) {
        EmptyClipboard();
        if (SetClipboardData(CF_UNICODETEXT, memory))
            memory = nullptr; // the clipboard owns it now
        CloseClipboard();
    }
    if (memory)
        GlobalFree(memory);
}

// One item, made when asked for. From the keyboard (Shift+F10, the Menu
// key) it opens at the labels with its item selected, so Return copies.
void ShowContextMenu(HWND form, const FormState& state, LPARAM at)
{
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    const bool fromKeyboard = at == -1;
    if (fromKeyboard) {
        RECT label1;
        GetWindowRect(state.Label1, &label1);
        point = {label1.left, (label1.top + label1.bottom) / 2};
        // The menu's own loop takes this Down as its first key: the first item.
        PostMessageW(form, WM_KEYDOWN, VK_DOWN, 0);
    }
    HMENU menu = CreatePopupMenu();
    constexpr UINT CopyCommand = 1;
    wchar_t item[32] = {};
    wchar_t* end = item;
    for (std::u16string_view part : {form::CopyCommand, std::u16string_view(u"\tCtrl+C")})
        for (char16_t unit : part)
            *end++ = wchar_t(unit);
    AppendMenuW(menu, MF_STRING, CopyCommand, item);
    if (TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, form, nullptr) ==
        CopyCommand)
        CopyFortune(form, state);
    DestroyMenu(menu);
}

// A tooltip over each label, which shows the label's whole text where the
// box shows less (asked for each time: TTN_GETDISPINFO).
void CreateTooltip(HWND form, FormState& state)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    state.Tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                    WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    if (!state.Tooltip)
        return;
    SendMessageW(state.Tooltip, TTM_SETMAXTIPWIDTH, 0, form::ToPixels(form::Label1.Bounds.Width, int(state.Dpi)));
    SendMessageW(state.Tooltip, WM_SETFONT, WPARAM(state.Font), FALSE); // the labels' Japanese face
    // Up for as long as the pointer rests: a long text takes a while to read.
    SendMessageW(state.Tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(SHRT_MAX, 0));
    for (HWND label : {state.Label1, state.Label2}) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE; // what every comctl32 version takes, not only 6
        tool.uFlags = TTF_SUBCLASS; // statics are transparent to the pointer: the form's own area
        tool.hwnd = form;
        tool.uId = UINT_PTR(GetDlgCtrlID(label));
        GetWindowRect(label, &tool.rect);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&tool.rect), 2);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(state.Tooltip, TTM_ADDTOOLW, 0, LPARAM(&tool));
    }
}

void OnTooltipText(const FormState& state, NMTTDISPINFOW& info)
{
    static wchar_t whole[MaxTextLength + 1];
    const bool label1 = info.hdr.idFrom == UINT_PTR(Label1Id);
    whole[0] = L'\0';
    if (label1 ? state.Label1Cut : state.Label2Cut)
        GetWindowTextW(label1 ? state.Label1 : state.Label2, whole, MaxTextLength + 1);
    info.lpszText = whole; // empty: no tooltip for a text shown whole
}

LRESULT CALLBACK FormProcedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    FormState* state = State(form);
    if (!state) // messages of CreateWindowEx, before the state is attached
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
        if (wParam == VK_ESCAPE && !control && GetKeyState(VK_SHIFT) >= 0) { // as a message box does
            SendMessageW(form, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    }
    case WM_GETOBJECT:
        if (const LRESULT answer = AnswerGetObject(form, wParam, lParam, DescribeForm))
            return answer;
        break;
    case WM_CONTEXTMENU:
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
        // The message font changed: the labels' size is worked out again.
        if (wParam == SPI_SETNONCLIENTMETRICS) {
            FitFont(*state);
            RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        break;
    case WM_DPICHANGED: {
        state->Dpi = HIWORD(wParam);
        PlaceLabels(*state);
        FitFont(*state);
        if (state->Tooltip) { // its tools' areas are those of the old DPI: made anew when next needed
            DestroyWindow(state->Tooltip);
            state->Tooltip = nullptr;
        }
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(form, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    }
    case WM_DESTROY:
        DeleteObject(state->Font);
        delete state;
        SetWindowLongPtrW(form, GWLP_USERDATA, 0);
        PostQuitMessage(0);
        return 0;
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
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    static_assert(form::Form1.BackColour == form::WindowBackground);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1); // follows the scheme
    windowClass.lpszClassName = ClassName;
    if (!RegisterClassExW(&windowClass))
        return nullptr;

    HWND form = CreateWindowExW(FormExStyle, ClassName, WideText(form::Form1.Title).Text, FormStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                nullptr, nullptr, instance, nullptr);
    if (!form)
        return nullptr;

    auto* state = new FormState;
    SetWindowLongPtrW(form, GWLP_USERDATA, LONG_PTR(state));
    state->Dpi = GetDpiForWindow(form);
    // Label2 is the window's first child, Label1 its second.
    static_assert(form::ChildOrder[0] == &form::Label2 && form::ChildOrder[1] == &form::Label1);
    state->Label2 = CreateLabel(form, form::Label2, Label2Id, instance);
    state->Label1 = CreateLabel(form, form::Label1, Label1Id, instance);
    PlaceLabels(*state);
    FitFont(*state);

    // The client area goes at its place; the frame is added around it.
    RECT frame = ScaledRect(form::Form1.ClientArea, state->Dpi);
    AdjustWindowRectExForDpi(&frame, FormStyle, FALSE, FormExStyle, state->Dpi);
    SetWindowPos(form, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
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
    FitFont(*state);
    return true;
}

} // namespace tamrivex::win32
