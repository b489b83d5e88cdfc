#pragma once

#include "window/TextLayout.h"

#include <QFont>
#include <QString>

namespace tamrivex {

// The font the labels draw in: the size the desktop gives (through whatever
// platform theme sets it, whenever), the families ours, so Han characters
// take Japanese forms in every locale and one line never mixes fonts.
QFont JapaneseFont(const QFont& desktopFont);

// Texts are shaped as Japanese whatever the locale: once Qt has started,
// since it sets the C library's locale from the environment.
void ShapeTextAsJapanese();

// Its em and the top of its ideographic em box, in pixels, from the font
// file the text is drawn with, and the rows the text's ink takes as drawn.
form::FontEm EmOf(const QFont& font, const QString& text);

// The rows a text's ink takes above and below its baseline, as drawn on one line.
form::InkRows InkOf(const QFont& font, const QString& text);

// How far right of where it is drawn a text's ink starts, in whole pixels:
// the first column where some pixel is at least half covered (what a reader
// sees as the line's left edge; a glyph's side bearing differs from one
// character to the next).
int InkIndentOf(const QFont& font, const QString& text);

} // namespace tamrivex
