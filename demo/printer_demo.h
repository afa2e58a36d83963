// The application entry of the printer panel, the same on the board and in the simulator: the
// board's start, the main window, the print simulation on it, and the event loop, which never
// ends. It is the application the boards' executables run (board/application.h).
#pragma once

#include "demo/main_window.h"

namespace korva {

// Never returns: a main window that cannot be created or run, and an event loop that ends,
// are fatal errors.
[[noreturn]] void run_printer_demo();

// The main window with the print simulation installed, shown but without entering the event
// loop: for harnesses that start the board themselves and drive its loop pass by pass. A main
// window that cannot be created or shown is a fatal error.
MainWindow show_printer_demo();

} // namespace korva
