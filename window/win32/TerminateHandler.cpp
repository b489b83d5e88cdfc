// libstdc++'s default terminate handler prints the demangled name of the
// exception in flight, and so drags its whole demangler (tens of KiB) into a
// static build. The program is built without exceptions and nothing in it
// throws; ending at once is all a terminate handler has to do. This replaces
// a libstdc++ internal by its documented name, so only where libstdc++ is
// the library.
#include <cstdlib>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
} // namespace __gnu_cxx
#endif
