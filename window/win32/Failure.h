#pragma once

namespace tamrivex::win32 {

// Says why the program cannot go on, on standard error (for a console or a
// script) and in a message box (started from Explorer, a program has no
// standard error to read). Returns the exit status, 1.
int Refuse(const char* english);

} // namespace tamrivex::win32
