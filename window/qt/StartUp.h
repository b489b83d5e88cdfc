#pragma once

#include <QByteArrayList>

// What the process does before Qt starts, so that starting it reads no
// command line, writes nothing, starts nothing and listens on nothing.

namespace tamrivex {

// Descriptors 0 to 2 open (on /dev/null where closed), so that no message
// lands in the next file opened, such as the X connection; and a reader of
// standard error that went away costs a lost line (EPIPE), not the program.
void KeepStandardStreams();

// Qt is given only the program's name: its own options (-platform,
// -stylesheet, -reverse, -display …) would change what the program does.
struct NoCommandLine {
    explicit NoCommandLine(char* programName) : Argv{programName, nullptr} {}
    int Argc = 1; // QApplication keeps a reference to it: live as long as it
    char* Argv[2];
};

// The environment Qt starts from: no generic input plugins, no empty
// platform list, and no D-Bus bus launched. Changed before Qt starts and left so: once Qt runs threads,
// setenv and unsetenv are no longer safe.
void QuietStart();

// The platforms Qt will try, in turn, by plugin name in lower case:
// QT_QPA_PLATFORM's entries (a ";" list, empty entries skipped, options
// after a ":"), or where it names none Qt's own choice, X11, or Wayland
// first in a Wayland session (XDG_SESSION_TYPE).
QByteArrayList PlatformsQtTries();

// Whether a runtime folder is as the XDG base directory rules want it
// (the user's own, mode 0700): Qt then uses it as it is.
bool IsUsableRuntimeFolder(const char* path);

// Whether the process may open no more files (ulimit -n), as it is now.
bool AtTheFileLimit();

// Whether the process may still open this many files at once.
bool MayOpenFiles(int count);

} // namespace tamrivex
