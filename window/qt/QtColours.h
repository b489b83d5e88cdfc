#pragma once

#include "window/Colours.h"

#include <QColor>
#include <QPalette>

namespace tamrivex {

// A colour value as this scheme shows it: system colour 5 (window background)
// is the palette's Base, 8 (window text) its Text, as Qt maps them on Windows.
QColor ResolveColour(form::ColourValue value, const QPalette& scheme);

} // namespace tamrivex
