#pragma once

class QWidget;

namespace tamrivex {

// The window's icon for its first moments: the two sizes compiled in as
// XPM, which Qt reads without asking its image format plugins.
void UseCompiledInIcon();

// The window's icon at every size the package installs, compiled in: read
// once the window has been painted, so that it holds up neither the window
// nor its first picture.
void UseFullIconSetAfterFirstPaint(QWidget& window);

} // namespace tamrivex
