#include "window/win32/Tooltip.h"

#include <climits>

namespace tamrivex::win32 {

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
    SendMessageW(state.Tooltip, TTM_SETMAXTIPWIDTH, 0,
                 form::ToPixels(form::Label1.Bounds.Width, int(state.Dpi)));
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

} // namespace tamrivex::win32
