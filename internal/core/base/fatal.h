// The single entry point for fatal errors: misuse that the runtime detects ends the program
// with one fixed message. The board installs a handler that writes the message to its debug
// channel and halts; on the host the default handler writes it to standard error and aborts,
// which is what death tests observe.
#pragma once

#include "core/base/fixed_text.h"

namespace korva {

// Reports the message and never returns. A handler must not return either; if it does, or if
// a fatal error is raised while a report is in progress, the program stops without a second
// report.
using FatalHandler = void (*)(const char* message);

[[noreturn]] void fatal(const char* message);

// Builds the message from its pieces (texts and integers) in a stack buffer, then reports it.
template <typename... Args>
[[noreturn]] void fatal_fmt(const Args&... pieces) {
    FixedText<192> text;
    text.write(pieces...);
    fatal(text.c_str());
}

// Installs the handler and returns the previous one. Passing nullptr restores the default.
FatalHandler set_fatal_handler(FatalHandler handler);

// The failed-assertion report: "assertion failed: <condition>".
#define KORVA_ASSERT(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) [[unlikely]] {                                                           \
            ::korva::fatal("assertion failed: " #condition);                                       \
        }                                                                                          \
    } while (false)

} // namespace korva
