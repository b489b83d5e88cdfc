#pragma once

// GNOME's text size on Wayland. There, Qt (6.4 to 6.8) reads neither
// GNOME's text-scaling-factor ("Large Text") nor, while open, its font-name
// (Qt's GTK theme reads it once, at start); on X11 GNOME hands the factor
// on as Xft.dpi, which Qt follows. The desktop portal's Settings interface
// carries both, and says when they change.

#include <QFont>
#include <QString>
#include <QStringView>

#include <optional>

namespace tamrivex {

// Under GNOME on Wayland: asks the desktop portal for GNOME's
// text-scaling-factor and, where Qt loaded one of its GNOME themes (not a
// theme the user chose, with a font of the user's own), GNOME's font-name;
// sets the application's font by them as they come and whenever they
// change. Waits for the first answers a fifth of a second at most, so that
// the window opens at the desktop's size. Elsewhere it does nothing. A
// portal that is missing or never answers leaves the font as it was.
void FollowGnomeTextSize();

// GNOME's font-name, as Pango writes one ("Cantarell 11", "Noto Sans Bold
// 10.5"): the family and the size in points. None where it names no size.
struct PangoFont {
    QString Family;
    double Points;
};
std::optional<PangoFont> ReadPangoFontName(QStringView name);

// The font at GNOME's text-scaling-factor; the font itself where the factor
// is none GNOME would set (0.5 to 3).
QFont ScaledBy(QFont font, double factor);

} // namespace tamrivex
