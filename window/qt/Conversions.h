#pragma once

// From the toolkit-neutral form description to Qt's types.

#include "window/Colours.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <string_view>

namespace tamrivex {

inline QString ToQString(std::u8string_view text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
}

inline QRect ToQRect(form::PixelRect r) { return {r.X, r.Y, r.Width, r.Height}; }

inline QColor ToQColor(form::Rgb rgb) { return QColor(rgb.Red, rgb.Green, rgb.Blue); }

inline form::Rgb ToRgb(const QColor& colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

} // namespace tamrivex
