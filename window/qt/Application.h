#pragma once

class QWidget;

namespace tamrivex {

// Name, version, locale, icon and how assistive tools see the window, set before
// QApplication exists where Qt allows it and right after where it does not.
void ConfigureIdentity();
void ConfigureApplication();

// The window's icon at every size the installed icon set has, or the set
// compiled in where the program is not installed: read once the window has
// been painted, so that it holds up neither the window nor its first picture.
void UseFullIconSetAfterFirstPaint(QWidget& window);

// Where no font can show the texts, says why on standard error (in English,
// then Japanese) and returns false.
bool WarnWithoutJapaneseFont();

} // namespace tamrivex
