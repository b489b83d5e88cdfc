#pragma once

namespace tamrivex {

// Name, version, locale, icon and how assistive tools see the window, set before
// QApplication exists where Qt allows it and right after where it does not.
void ConfigureIdentity();
void ConfigureApplication();

// One line on standard error where no font can show the texts.
void WarnWithoutJapaneseFont();

} // namespace tamrivex
