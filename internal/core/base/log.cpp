#include "core/base/log.h"

#if !KORVA_BARE_METAL
#include <unistd.h>
#endif

namespace korva {
namespace {

void default_sink(std::string_view record) {
#if KORVA_BARE_METAL
    (void)record; // no channel until the platform installs one
#else
    // write(2) rather than stdio: logging must not allocate.
    (void)!::write(STDERR_FILENO, record.data(), record.size());
    (void)!::write(STDERR_FILENO, "\n", 1);
#endif
}

LogSink sink = nullptr;

} // namespace

void debug_log(std::string_view record) {
    (sink != nullptr ? sink : default_sink)(record);
}

LogSink set_log_sink(LogSink new_sink) {
    LogSink previous = sink;
    sink = new_sink;
    return previous;
}

} // namespace korva
