/*
 * Fixed colours convert directly; system ones are read from the given palette at each call, so a
 * changed palette needs a new call.
 */
#include "window/qt/QtColours.h"

#include "window/qt/Conversions.h"

namespace tamrivex {

QColor ResolveColour(form::ColourValue value, const QPalette& scheme)
{
    if (!form::IsSystemColour(value))
        return ToQColor(form::FixedColour(value));
    switch (form::SystemColourIndex(value)) {
    case form::SystemWindowBackground:
        // Active is named outright, so the result doesn't depend on the palette's current group.
        return scheme.color(QPalette::Active, QPalette::Base);
    case form::SystemWindowText:
        return scheme.color(QPalette::Active, QPalette::Text);
    }
    // Any other index gives an invalid QColor.
    return {}; // no other system colour is used
}

} // namespace tamrivex
