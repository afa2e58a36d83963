#include "core/base/fatal.h"

#include <cstdlib>
#include <cstring>

#if !KORVA_BARE_METAL
#include <unistd.h>
#endif

namespace korva {
namespace {

void write_to_stderr(const char* message) {
#if KORVA_BARE_METAL
    (void)message; // the target has no standard error; the board installs its own handler
#else
    // write(2) rather than stdio: nothing on this path may allocate.
    const std::size_t length = std::strlen(message);
    (void)!::write(STDERR_FILENO, message, length);
    (void)!::write(STDERR_FILENO, "\n", 1);
#endif
}

FatalHandler handler = nullptr;
bool reporting = false;

} // namespace

FatalHandler set_fatal_handler(FatalHandler new_handler) {
    FatalHandler previous = handler;
    handler = new_handler;
    return previous;
}

void fatal(const char* message) {
    if (!reporting) {
        reporting = true;
        if (handler != nullptr) {
            handler(message);
        } else {
            write_to_stderr(message);
        }
    }
    std::abort();
}

} // namespace korva
