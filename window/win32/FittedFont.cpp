#include "window/win32/FittedFont.h"

#include "window/FormScale.h"
#include "window/GrownLeading.h"
#include "window/LineInk.h"

#include "window/win32/Ink.h"

#include <algorithm>
#include <climits>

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
            return 0;
        },
        LPARAM(&found), 0);
    return found;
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
            wcsncpy_s(font.lfFaceName, LF_FACESIZE, face, _TRUNCATE);
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return CreateFontIndirectW(&font);
}

} // namespace

// The em as the font was made (tmHeight less tmInternalLeading can be a pixel
// off); the top of its ideographic em box is OpenType's typographic ascender.
form::FontEm EmOf(HDC dc, int em, std::u16string_view text)
{
    const form::InkRows ink = InkOf(dc, text);
    OUTLINETEXTMETRICW outline{};
    outline.otmSize = sizeof outline;
    if (GetOutlineTextMetricsW(dc, sizeof outline, &outline))
        return {double(em), double(outline.otmAscent), ink};
    return {double(em), form::UsualEmBoxAscent * em, ink};
}

std::array<int, 2> FitFont(FormState& state, int desktopEm, int room)
{
    wchar_t verdict[MaxTextLength + 1], attribute[MaxTextLength + 1];
    const std::u16string_view texts[] = {TextOf(state.Label1, verdict),
                                         TextOf(state.Label2, attribute)};
    const form::FormBoxes boxes = form::BoxesAt(state.LayoutDpi);
    const form::PixelRect base[] = {boxes.Label1, boxes.Label2};
    const int inset = form::Inset(state.LayoutDpi);
    HDC screen = GetDC(nullptr);
    // Each label's measure in the font being tried, its whole text's ink.
    form::FontEm ems[2]{};
    // The same with the ink of its lines that meet, in its box that much taller.
    const auto setIn = [&](int label, int taller) {
        return form::WithInkOfLinesThatMeet(
            texts[label], base[label].Width, base[label].Height + taller, inset, ems[label],
            MeasureIn(screen), [&](std::u16string_view line) { return InkOf(screen, line); });
    };
    const auto taller = [&] {
        return form::TallerToShowWhole(
            room,
            [&](int label, int taller) {
                return form::FitsWhole(texts[label], base[label].Width, base[label].Height + taller,
                                       setIn(label, taller), MeasureIn(screen));
            },
            [&](int label) { return form::TightestPitch(ems[label]); });
    };
    const int floorEm = form::FloorEm(std::min(int(state.Dpi), state.LayoutDpi));
    const int em = form::FittingEm(desktopEm, floorEm, [&](int em) {
        HFONT font = CreateJapaneseUiFont(state.Dpi, em);
        HGDIOBJ old = SelectObject(screen, font);
        for (int label : {0, 1})
            ems[label] = EmOf(screen, em, texts[label]);
        const bool fits = taller().has_value();
        SelectObject(screen, old);
        DeleteObject(font);
        return fits;
    });

    HFONT old = state.Font;
    state.Font = CreateJapaneseUiFont(state.Dpi, em);
    HGDIOBJ previous = SelectObject(screen, state.Font);
    for (int label : {0, 1})
        ems[label] = EmOf(screen, em, texts[label]);
    // What room is left goes to the leading of the boxes that grew.
    const std::array<int, 2> grown = form::WithLeading(
        taller().value_or(std::array<int, 2>{}), room, [&](int label, int taller) {
            const form::FontEm set = setIn(label, taller);
            int lines = 0;
            form::LayOutText(texts[label], base[label].Width, base[label].Height + taller, set,
                             inset, 0, MeasureIn(screen),
                             [&](std::u16string_view, bool, int, int) { ++lines; });
            return form::LeadingToGrow(lines, base[label].Height + taller, inset, set);
        });
    for (int label : {0, 1})
        ems[label] = setIn(label, grown[label]);
    state.Label1Em = ems[0];
    state.Label2Em = ems[1];
    // One left edge: the inset only where neither label loses a line to it.
    state.SideMargin = inset;
    for (int label : {0, 1})
        state.SideMargin =
            std::min(state.SideMargin, form::SideMarginFor(texts[label], base[label].Width,
                                                           base[label].Height + grown[label],
                                                           ems[label], inset, MeasureIn(screen)));
    // One left edge for the ink too: the text whose first characters stand
    // further in (ぎ beside 数) moves left to the other's, never into a
    // narrower line.
    int indents[2]{};
    for (int label : {0, 1}) {
        int indent = INT_MAX;
        form::LayOutText(texts[label], base[label].Width, base[label].Height + grown[label],
                         ems[label], inset, state.SideMargin, MeasureIn(screen),
                         [&](std::u16string_view line, bool, int, int) {
                             if (!line.empty())
                                 indent = std::min(indent, InkIndentOf(screen, line.substr(0, 1)));
                         });
        indents[label] = indent == INT_MAX ? 0 : indent;
    }
    const int least = std::min(indents[0], indents[1]);
    state.Label1Shift = indents[0] - least;
    state.Label2Shift = indents[1] - least;
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    if (state.Tooltip)
        SendMessageW(state.Tooltip, WM_SETFONT, WPARAM(state.Font), FALSE);
    if (old)
        DeleteObject(old);
    return grown;
}

} // namespace tamrivex::win32
