#pragma once

namespace tamrivex {

// Name, version, locale, icon and the Japanese font preference, set before
// QApplication exists where Qt allows it and right after where it does not.
void ConfigureIdentity();
void ConfigureApplication();

// Until the window system is reached, Qt's own messages are held back. If it
// cannot be reached, the user gets one line saying what to do, and exit
// status 1 instead of Qt's abort and core dump.
class WindowSystemGuard {
public:
    WindowSystemGuard();
    ~WindowSystemGuard();
    void Release(); // the window system is reached: pass messages on as usual
    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;
};

} // namespace tamrivex
