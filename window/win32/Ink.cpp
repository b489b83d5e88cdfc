#include "window/win32/Ink.h"

#include <cstring>

namespace tamrivex::win32 {

namespace {

// A pixel at least half covered: the grey, averaged over the channels
// (ClearType colours them apart), at least halfway from white to black.
bool HalfCovered(const unsigned char* p) { return 2 * (p[0] + p[1] + p[2]) <= 3 * 255; }

// Draws the text black on white into a DIB in the same font, so with the
// quality the labels get (antialiased, ClearType or none), a cell's height of
// room on every side (ink may stand outside the cell), and gives
// scan(pixels, width, height, origin, baseline) the 32-bit top-down rows;
// without a canvas, gives fallback(metrics). A glyph's bounding box would
// count the faint fringe too, which a reader never sees touch.
template <typename Scan, typename Fallback>
auto ScanDrawn(HDC dc, std::u16string_view text, Scan scan, Fallback fallback)
{
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide, int(text.size()), &extent);
    const int margin = metrics.tmHeight;
    const int width = int(extent.cx) + 2 * margin;
    const int height = 3 * margin;
    const int baseline = margin + metrics.tmAscent;

    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top-down: row r at r * width
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC canvas = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!canvas || !bitmap) {
        if (bitmap)
            DeleteObject(bitmap);
        if (canvas)
            DeleteDC(canvas);
        return fallback(metrics);
    }
    std::memset(bits, 0xFF, size_t(width) * size_t(height) * 4);
    HGDIOBJ oldBitmap = SelectObject(canvas, bitmap);
    HGDIOBJ oldFont = SelectObject(canvas, GetCurrentObject(dc, OBJ_FONT));
    SetTextColor(canvas, RGB(0, 0, 0));
    SetBkMode(canvas, TRANSPARENT);
    SetTextAlign(canvas, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    ExtTextOutW(canvas, margin, baseline, 0, nullptr, wide, UINT(text.size()), nullptr);
    GdiFlush();
    const auto result =
        scan(static_cast<const unsigned char*>(bits), width, height, margin, baseline);
    SelectObject(canvas, oldFont);
    SelectObject(canvas, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    return result;
}

} // namespace

form::InkRows InkOf(HDC dc, std::u16string_view text)
{
    if (text.empty())
        return {0, 0};
    return ScanDrawn(
        dc, text,
        [](const unsigned char* pixels, int width, int height, int, int baseline) {
            int top = -1, bottom = -1;
            for (int row = 0; row < height; ++row) {
                const unsigned char* p = pixels + size_t(row) * size_t(width) * 4;
                for (int column = 0; column < width; ++column, p += 4) {
                    if (HalfCovered(p)) {
                        if (top < 0)
                            top = row;
                        bottom = row;
                        break;
                    }
                }
            }
            if (top < 0)
                return form::InkRows{0, 0};
            // Rows above the baseline end at the row before it; the
            // baseline's own row is the first below.
            return form::InkRows{top < baseline ? baseline - top : 0,
                                 bottom >= baseline ? bottom - baseline + 1 : 0};
        },
        // Without a canvas, the whole cell: lines stay apart, if less tightly.
        [](const TEXTMETRICW& metrics) {
            return form::InkRows{int(metrics.tmAscent), int(metrics.tmDescent)};
        });
}

int InkIndentOf(HDC dc, std::u16string_view text)
{
    if (text.empty())
        return 0;
    return ScanDrawn(
        dc, text,
        [](const unsigned char* pixels, int width, int height, int origin, int) {
            for (int column = 0; column < width; ++column)
                for (int row = 0; row < height; ++row)
                    if (HalfCovered(pixels + (size_t(row) * size_t(width) + size_t(column)) * 4))
                        return column - origin;
            return 0;
        },
        [](const TEXTMETRICW&) { return 0; });
}

} // namespace tamrivex::win32
