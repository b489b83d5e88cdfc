#pragma once

namespace tamrivex {

// Before Qt starts: the platform QT_QPA_PLATFORM asks for, read as Qt reads
// it, must be X11 or Wayland (a window a user can see and close), and one of
// those asked for must answer. Otherwise one line names the cause, as the
// program found it out for itself, and the program ends with status 1.
// Anything it cannot check beforehand, Qt says in its own words.
void CheckWindowSystem();

} // namespace tamrivex
