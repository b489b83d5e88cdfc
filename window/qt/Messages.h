#pragma once

#include <string_view>

namespace tamrivex {

// One line on standard error, begun with the program's name. A failed write
// (a closed or unread pipe) is let go: there is no one left to tell. Control
// characters are escaped: the line may quote text from outside.
void Say(std::string_view line);

// While QApplication is made: where Qt gives up (qFatal, as when no platform
// plugin could open a window), one line says why in Qt's words, and the
// program ends with status 1 instead of Qt's abort. What Qt says meanwhile
// (but its debug lines) is held for that line; once Qt has started, it goes
// on to Qt's own handler as Qt said it, as does every message from then on.
// The program's own lines are Say's.
void HoldQtStartMessages();
void QtHasStarted();

} // namespace tamrivex
