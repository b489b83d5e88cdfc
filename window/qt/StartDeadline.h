#pragma once

#include <string_view>

class QWidget;

namespace tamrivex {

// One deadline for the whole start, from main to the window system's first
// word on the shown window.
// A display server, compositor or session bus that takes the connection and
// never answers would leave Qt waiting for ever, with no window and no word;
// at the deadline one line names what the start was waiting for, and the
// program ends with status 1. An abort while starting (Qt's warnings made
// fatal) ends the same way, without a core.
void ArmStartDeadline();

// What a line about an abort is to give as its reason: what Qt said last
// before it may abort.
void ExplainAnAbortBy(std::string_view reason);

// Once QApplication is made: the platform Qt chose is what the rest of the
// start waits for, with the session bus.
void StartWaitsOnPlatform();

// Called once the window is shown: ends the deadline at the window system's
// first word on it (painted, framed, moved, or left iconic by the window
// manager); events sent while showing it do not count.
void EndStartDeadlineWhenShown(QWidget& window);

} // namespace tamrivex
