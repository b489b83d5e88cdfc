#pragma once

namespace tamrivex {

// What the environment asks of Qt that Qt would take and then show no window
// a user can see, crash on or fail at without a word. Each is read from the
// environment and the process alone, connecting to nothing; where one holds,
// one line says what and what to do, and the program ends with status 1.
// Everything else is Qt's to try, and to say.
void RefuseWhatQtCannotShow();

} // namespace tamrivex
