#pragma once

// What the program does around QApplication's construction so that starting
// it reads no command line, writes nothing, starts nothing, and fails with a
// true message.

namespace tamrivex {

// File descriptors 0, 1 and 2 open (on /dev/null where they were closed), so
// that nothing the program or Qt writes to standard error ends up in the
// next file it opens, such as its connection to the X server.
void OpenStandardStreams();

// Where QT_QPA_PLATFORM asks for a platform that gives the user no desktop
// window to see and close (offscreen, minimal, vnc, linuxfb …), one line
// naming it and exit status 1, before Qt opens anything. xcb and Wayland
// (with its variants) are what the program runs on.
void RefusePlatformsWithoutADesktop();

// Whether the process may open no more files (ulimit -n), as it is now.
bool AtTheFileLimit();

// Qt is given only the program's name: its own options (-platform,
// -stylesheet, -reverse, -display …) would change what the program does.
struct NoCommandLine {
    explicit NoCommandLine(char* programName) : Argv{programName, nullptr} {}
    int Argc = 1; // QApplication keeps a reference to it: live as long as it
    char* Argv[2];
};

// Keeps Qt's start-up from creating a runtime folder (Qt 6.4 makes one while
// it looks for a Flatpak marker in it) and D-Bus from launching a bus daemon
// that would outlive the program. The environment is changed before Qt
// starts and left so: once Qt runs threads (its X event reader does),
// setenv and unsetenv are no longer safe.
void QuietStart();

// Until the window system is reached, Qt's own messages are held back. If it
// cannot be reached, the user gets a line or two naming the cause where the
// program could check it (and Qt's own lines where it could not), and exit
// status 1 instead of Qt's abort and core dump. Until the window is shown, a
// message Qt would abort after ends the same way.
class WindowSystemGuard {
public:
    WindowSystemGuard();
    ~WindowSystemGuard();
    void Release(); // the window system is reached: messages pass on as they come
    void Finish();  // the window is shown: Qt's own handling from here on, but
                    // for its guess at why the X connection broke
    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;
};

} // namespace tamrivex
