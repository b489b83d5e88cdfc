#include "window/win32/Placement.h"

#include "window/win32/Metrics.h"

#include "window/FormScale.h"

namespace tamrivex::win32 {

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
    // that the frame, its buttons included, stays on the screen. The text fit
    // then makes the text smaller with the boxes.
    const int dpi = int(state.Dpi);
    state.LayoutDpi = form::CappedLayoutDpi(form::LayoutDpi(dpi, DesktopEm(state.Dpi)), dpi, extra,
                                            {area.Width, area.Height});
    const form::PixelSize client = form::ClientSize(state.LayoutDpi);
    const form::PixelRect window = form::KeepInside(
        {corner.x, corner.y, client.Width + extra.Width, client.Height + extra.Height}, area);

    PlaceLabels(state);
    FitFont(state);
    if (state.Tooltip) { // its tools' areas are the old layout's
        DestroyWindow(state.Tooltip);
        state.Tooltip = nullptr;
    }
    SetWindowPos(form, nullptr, window.X, window.Y, window.Width, window.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace tamrivex::win32
