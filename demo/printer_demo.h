// The application entry of the printer panel, the same on the board and in the simulator: the
// board's start, the main window, the print simulation on it, and the event loop, which never
// ends. It is the application the boards' executables run (board/application.h).
#pragma once

namespace korva {

// Never returns: a main window that cannot be created or run, and an event loop that ends,
// are fatal errors.
[[noreturn]] void run_printer_demo();

} // namespace korva
