// Linked into every executable of the sanitizer build, and only there: a
// dlclose that unmaps nothing. LeakSanitizer looks for leaks at exit, after
// Mesa's EGL has closed its DRI driver and Qt its plugins; a block that only
// a closed library's own data still pointed to then reads as leaked, from
// "<unknown module>", which no suppression can name. With every library
// left mapped such a block is reachable, as it was, and a real leak's stack
// names the libraries it passed through.
extern "C" int dlclose(void*) noexcept { return 0; }
