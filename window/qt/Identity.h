#pragma once

namespace tamrivex {

// Name, version, desktop entry and locale: set before QApplication exists,
// so that Qt's own start already goes by them.
void ConfigureIdentity();

} // namespace tamrivex
