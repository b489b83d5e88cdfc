#include "window/win32/Ink.h"

#include <cstring>

namespace tamrivex::win32 {

// Drawn black on white into a DIB in the same font, so with the quality the
// labels get (antialiased, ClearType or none); a glyph's bounding box would
// count the faint fringe too, which a reader never sees touch.
form::InkRows InkOf(HDC dc, std::u16string_view text)
{
    if (text.empty())
        return {0, 0};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide, int(text.size()), &extent);
    // A cell's height of room on every side: ink may stand outside the cell.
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
        // Without a canvas, the whole cell: lines stay apart, if less tightly.
        return {int(metrics.tmAscent), int(metrics.tmDescent)};
    }
    std::memset(bits, 0xFF, size_t(width) * size_t(height) * 4);
    HGDIOBJ oldBitmap = SelectObject(canvas, bitmap);
    HGDIOBJ oldFont = SelectObject(canvas, GetCurrentObject(dc, OBJ_FONT));
    SetTextColor(canvas, RGB(0, 0, 0));
    SetBkMode(canvas, TRANSPARENT);
    SetTextAlign(canvas, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    ExtTextOutW(canvas, margin, baseline, 0, nullptr, wide, UINT(text.size()), nullptr);
    GdiFlush();

    // Half covered: the grey, averaged over the channels (ClearType colours
    // them apart), at least halfway from white to black.
    const auto* pixels = static_cast<const unsigned char*>(bits);
    int top = -1, bottom = -1;
    for (int row = 0; row < height; ++row) {
        const unsigned char* p = pixels + size_t(row) * size_t(width) * 4;
        for (int column = 0; column < width; ++column, p += 4) {
            if (2 * (p[0] + p[1] + p[2]) <= 3 * 255) {
                if (top < 0)
                    top = row;
                bottom = row;
                break;
            }
        }
    }
    SelectObject(canvas, oldFont);
    SelectObject(canvas, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    if (top < 0)
        return {0, 0};
    // Rows above the baseline end at the row before it; the baseline's own
    // row is the first below.
    return {top < baseline ? baseline - top : 0, bottom >= baseline ? bottom - baseline + 1 : 0};
}

} // namespace tamrivex::win32
