#pragma once

#include <string_view>

namespace tamrivex {

// One line of the program's own on standard error, begun with its name. A
// failed write (a closed or unread pipe) is let go: no one is left to tell.
void Say(std::string_view line);

// Every message of Qt's goes on as Qt would print it. Where Qt cannot open
// a window at all (no platform plugin could start: no display, no
// compositor), its reason is followed by one line of the program's on what
// to do, and the program ends with status 1 instead of Qt's abort and core.
void AdviseWhereNoWindowCanOpen();

} // namespace tamrivex
