#include "window/win32/Placement.h"

#include "window/win32/FittedFont.h"

#include "window/FormScale.h"

#include <utility>

namespace tamrivex::win32 {

namespace {

// The em of the system's message font at this DPI, in pixels: the
// desktop's text size, which the form is scaled by. A negative height is
// the em itself; a positive one is the cell's, leading included.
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

} // namespace

RECT ScaledRect(form::TwipsRect r, UINT dpi)
{
    const form::PixelRect p = r.Pixels(int(dpi));
    return {p.X, p.Y, p.X + p.Width, p.Y + p.Height};
}

POINT CornerOfClientAt(POINT client, UINT dpi)
{
    RECT frame{client.x, client.y, client.x, client.y};
    AdjustWindowRectExForDpi(&frame, FormStyle, FALSE, FormExStyle, dpi);
    return {frame.left, frame.top};
}

void LayOutForm(HWND form, FormState& state, POINT corner, const RECT& around)
{
    RECT frame{};
    AdjustWindowRectExForDpi(&frame, FormStyle, FALSE, FormExStyle, state.Dpi);
    const form::PixelSize extra{frame.right - frame.left, frame.bottom - frame.top};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&around, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const form::PixelRect area{work.left, work.top, work.right - work.left, work.bottom - work.top};

    // The largest that fits, below the window's own DPI too where even that
    // would not (800 x 600 at 192 DPI: the form's 838 px and the frame), so
    // that the frame, its buttons included, stays on the screen. Where that
    // held the form back, the labels grow taller into the rest of the work
    // area's height before the text fit makes the text smaller.
    const int dpi = int(state.Dpi);
    const form::PixelSize available{area.Width, area.Height};
    const int desktopEm = DesktopEm(state.Dpi);
    const int textDpi = form::LayoutDpi(dpi, desktopEm);
    state.LayoutDpi = form::CappedLayoutDpi(textDpi, dpi, extra, available);
    const form::FormBoxes boxes = form::BoxesAt(
        state.LayoutDpi,
        FitFont(state, desktopEm, form::RoomToGrow(textDpi, state.LayoutDpi, extra, available)));
    const form::PixelSize client = boxes.Client;
    const form::PixelRect window = form::KeepInside(
        {corner.x, corner.y, client.Width + extra.Width, client.Height + extra.Height}, area);

    for (const auto& [label, box] :
         {std::pair{state.Label1, boxes.Label1}, std::pair{state.Label2, boxes.Label2}})
        SetWindowPos(label, nullptr, box.X, box.Y, box.Width, box.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    if (state.Tooltip) { // its tools' areas are the old layout's
        DestroyWindow(state.Tooltip);
        state.Tooltip = nullptr;
    }
    SetWindowPos(form, nullptr, window.X, window.Y, window.Width, window.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace tamrivex::win32
