#pragma once

// What the window keeps between messages, and small look-ups every part of it
// shares.

#include "engine/ReadingTexts.h"
#include "window/FormDescription.h"
#include "window/TextLayout.h"

#include <windows.h>

#include <string_view>

namespace tamrivex::win32 {

constexpr int Label1Id = 1;
constexpr int Label2Id = 2;

struct FormState {
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    const form::FontEm& FontEmOf(HWND label) const { return label == Label1 ? Label1Em : Label2Em; }
    HWND Tooltip = nullptr; // made the first time the pointer comes over the window
    bool Label1Cut = false; // as last drawn
    bool Label2Cut = false;
    HFONT Font = nullptr; // the labels', and their tooltips'
    // Its measure with each label's text, ink included: worked out with the
    // font, so that drawing measures nothing.
    form::FontEm Label1Em{};
    form::FontEm Label2Em{};
    int SideMargin = 0; // both labels': one left edge
    // How far left each label's text is drawn of the margin, so that their
    // ink starts at one edge whatever their first characters' bearings.
    int Label1Shift = 0;
    int Label2Shift = 0;
    int ShiftOf(HWND label) const { return label == Label1 ? Label1Shift : Label2Shift; }
    UINT Dpi = USER_DEFAULT_SCREEN_DPI;
    // The DPI the form's twips become pixels at: the window's, or more where
    // the desktop's text is larger than the form was drawn for.
    int LayoutDpi = USER_DEFAULT_SCREEN_DPI;
    HICON SmallIcon = nullptr; // the title bar's and the task switcher's, at that DPI
    HICON LargeIcon = nullptr;
    HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
};

inline FormState* State(HWND form)
{
    return reinterpret_cast<FormState*>(GetWindowLongPtrW(form, GWLP_USERDATA));
}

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

// The system's message font at this DPI: what the labels' font is made from.
inline LOGFONTW MessageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    return metrics.lfMessageFont;
}

inline const form::LabelDescription& DescriptionOf(HWND label)
{
    return GetDlgCtrlID(label) == Label1Id ? form::Label1 : form::Label2;
}

// A label's whole text, in the buffer given.
inline std::u16string_view TextOf(HWND label, wchar_t (&buffer)[MaxTextLength + 1])
{
    const int length = GetWindowTextW(label, buffer, MaxTextLength + 1);
    return {reinterpret_cast<const char16_t*>(buffer), size_t(length)};
}

} // namespace tamrivex::win32
