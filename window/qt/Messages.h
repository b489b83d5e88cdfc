#pragma once

#include <string_view>

namespace tamrivex {

// One line on standard error, begun with the program's name. A failed write
// (a closed or unread pipe) is let go: there is no one left to tell. Control
// characters are escaped: the line may quote text from outside.
void Say(std::string_view line);

// Qt's own messages, as Qt words them, through Say: a line each, blank
// lines left out. Qt's handling otherwise stays its own (QT_FATAL_WARNINGS,
// qFatal's abort, logging rules).
void SayQtMessages();

// While on, what Qt says about its runtime folder ("QStandardPaths: ...
// runtime directory ...") is left out: see LooksForRuntimeFolderAtStart.
void LeaveOutRuntimeFolderLines(bool leaveOut);

} // namespace tamrivex
