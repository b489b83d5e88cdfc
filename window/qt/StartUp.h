#pragma once

// What the process sets up before Qt starts.

namespace tamrivex {

// Descriptors 0 to 2 open (on /dev/null where closed), so that no message
// lands in the next file opened, such as the X connection; and a reader of
// standard error that went away costs a lost line (EPIPE), not the program.
void KeepStandardStreams();

// Where no session bus is named, none: libdbus would otherwise run
// dbus-launch, which leaves a daemon behind and writes ~/.dbus (ssh, su).
// The user's bus in the runtime folder, which libdbus finds itself, stays.
// Before Qt starts: once its threads run, setenv is no longer safe.
void NoBusAutolaunch();

// Name, version, desktop entry and locale, so that Qt's own start already
// goes by them.
void ConfigureIdentity();

} // namespace tamrivex
