#pragma once

// From the toolkit-neutral form description to Qt's types.

#include "window/Colours.h"
#include "window/qt/UsableRect.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <string_view>

namespace tamrivex {

inline QString ToQString(std::u8string_view text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
}

inline QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The UTF-16 a QString holds, for the shared rules, without a copy.
inline std::u16string_view ToUtf16View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

inline QRect ToQRect(form::PixelRect r) { return {r.X, r.Y, r.Width, r.Height}; }
// A rectangle by its edges alone: where Qt gives an absurd one, its width()
// overflows.
inline form::Edges ToEdges(const QRect& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }

inline QColor ToQColor(form::Rgb rgb) { return QColor(rgb.Red, rgb.Green, rgb.Blue); }

inline form::Rgb ToRgb(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

} // namespace tamrivex
