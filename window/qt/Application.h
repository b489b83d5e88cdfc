#pragma once

namespace tamrivex {

// Name, version, locale, icon and how assistive tools see the window, set before
// QApplication exists where Qt allows it and right after where it does not.
void ConfigureIdentity();
void ConfigureApplication();

// Where no font can show the texts, says why on standard error (in English,
// then Japanese) and returns false.
bool WarnWithoutJapaneseFont();

} // namespace tamrivex
