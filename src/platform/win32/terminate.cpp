// The program's terminate handler in the win32 build: it aborts without naming the exception.
#include <cstdlib>
#include <exception>

// libstdc++'s own __verbose_terminate_handler writes the demangled type of
// the uncaught exception to stderr, which a GUI program does not have, and
// for that links the whole C++ demangler (about 45 KB). The library names
// this function as the default handler from std::terminate's own object, so
// only a definition of our own keeps its object, and with it the demangler,
// out of the link; std::set_terminate alone would not. The end is the same:
// abort().
namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
