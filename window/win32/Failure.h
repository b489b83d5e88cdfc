#pragma once

namespace tamrivex::win32 {

// Says why the program cannot go on: in English on standard error (for a
// console or a script), and in a message box (started from Explorer, a
// program has no standard error to read) in Japanese, the English under it.
// Returns the exit status, 1.
int Refuse(const wchar_t* japanese, const char* english);

} // namespace tamrivex::win32
