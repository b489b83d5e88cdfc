/*
 * Turns the form's twips into pixel boxes and finds the one font both labels share. FitFont does
 * the main work: with the desktop's em as the upper limit, it builds a trial font for each em it
 * is asked about, measures both texts against their boxes, then keeps the chosen font and each
 * label's measure in FormState. It reads LayoutDpi and the labels' window text, so both must be
 * set before it runs; PlaceLabels needs LayoutDpi too.
 */
#include "window/win32/Metrics.h"

#include "window/win32/Ink.h"

#include <algorithm>

namespace tamrivex::win32 {

namespace {

bool FontExists(HDC dc, const wchar_t* face)
{
    LOGFONTW query{};
    query.lfCharSet = SHIFTJIS_CHARSET;
    wcsncpy_s(query.lfFaceName, LF_FACESIZE, face, _TRUNCATE);
    bool found = false;
    EnumFontFamiliesExW(
        dc, &query,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
            *reinterpret_cast<bool*>(found) = true;
            // Zero ends the enumeration, since one match is enough.
            return 0;
        },
        LPARAM(&found), 0);
    return found;
}

LOGFONTW MessageFont(UINT dpi)
{
    // Zeroed, so if the call fails the height stays 0 and DesktopEm measures a created font
    // instead.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    return metrics.lfMessageFont;
}

// The system's message font at this DPI, with this em, in a face that has
// Japanese glyphs.
HFONT CreateJapaneseUiFont(UINT dpi, int em)
{
    LOGFONTW font = MessageFont(dpi);
    // Negative, so that GDI takes the number as the em and not as the cell height; it replaces the
    // message font's own size.
    font.lfHeight = -em;
    font.lfCharSet = SHIFTJIS_CHARSET;
    HDC screen = GetDC(nullptr);
    // In order of preference: the first installed face wins. With none of them, the message font's
    // face stays and GDI looks for a match with the Japanese character set.
    for (const wchar_t* face : {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"IPAexGothic",
                                L"IPAGothic", L"Noto Sans CJK JP"}) {
        if (FontExists(screen, face)) {
            wcsncpy_s(font.lfFaceName, LF_FACESIZE, face, _TRUNCATE);
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return CreateFontIndirectW(&font);
}

} // namespace

// A negative height is the em itself; a positive one is the cell's, leading
// included.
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
    // A cell of 16 with 4 of internal leading gives 12, just as a height of -12 does above.
    return int(metrics.tmHeight - metrics.tmInternalLeading);
}

RECT ScaledRect(form::TwipsRect r, UINT dpi)
{
    const form::PixelRect p = r.Pixels(int(dpi));
    // From origin and size to edges: X 10 and Width 100 give a right edge of 110.
    return {p.X, p.Y, p.X + p.Width, p.Y + p.Height};
}

void PlaceLabels(const FormState& state)
{
    for (HWND label : {state.Label1, state.Label2}) {
        RECT box = ScaledRect(DescriptionOf(label).Bounds, UINT(state.LayoutDpi));
        SetWindowPos(label, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The em as the font was made (tmHeight less tmInternalLeading can be a pixel
// off); the top of its ideographic em box is OpenType's typographic ascender.
form::FontEm EmOf(HDC dc, int em, std::u16string_view text)
{
    const form::InkRows ink = InkOf(dc, text);
    OUTLINETEXTMETRICW outline{};
    outline.otmSize = sizeof outline;
    // Fails for a font without outlines, such as a bitmap font; the ascent is then a fixed share
    // of the em.
    if (GetOutlineTextMetricsW(dc, sizeof outline, &outline))
        return {double(em), double(outline.otmAscent), ink};
    return {double(em), form::UsualEmBoxAscent * em, ink};
}

void FitFont(FormState& state)
{
    wchar_t verdict[MaxTextLength + 1], attribute[MaxTextLength + 1];
    // These views point into the two buffers above, which must outlive every trial below.
    const std::u16string_view texts[] = {TextOf(state.Label1, verdict),
                                         TextOf(state.Label2, attribute)};
    const RECT boxes[] = {ScaledRect(form::Label1.Bounds, UINT(state.LayoutDpi)),
                          ScaledRect(form::Label2.Bounds, UINT(state.LayoutDpi))};
    HDC screen = GetDC(nullptr);
    const int floorEm = form::FloorEm(std::min(int(state.Dpi), state.LayoutDpi));
    const int em = form::FittingEm(DesktopEm(state.Dpi), floorEm, [&](int em) {
        HFONT font = CreateJapaneseUiFont(state.Dpi, em);
        HGDIOBJ old = SelectObject(screen, font);
        bool fits = true;
        // The first text that does not fit settles the trial.
        for (int i = 0; i < 2 && fits; ++i)
            fits = form::FitsWhole(texts[i], boxes[i].right - boxes[i].left,
                                   boxes[i].bottom - boxes[i].top, EmOf(screen, em, texts[i]),
                                   MeasureIn(screen));
        // A font must be out of the DC before it is deleted, so the old one goes back first.
        SelectObject(screen, old);
        DeleteObject(font);
        return fits;
    });

    HFONT old = state.Font;
    state.Font = CreateJapaneseUiFont(state.Dpi, em);
    HGDIOBJ previous = SelectObject(screen, state.Font);
    state.Label1Em = EmOf(screen, em, texts[0]);
    state.Label2Em = EmOf(screen, em, texts[1]);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    if (state.Tooltip)
        SendMessageW(state.Tooltip, WM_SETFONT, WPARAM(state.Font), FALSE);
    // Null on the first call, when there is no earlier font.
    if (old)
        DeleteObject(old);
}

} // namespace tamrivex::win32
