// The application a board's executable runs once the executable's own set-up is done: the
// printer panel's entry (run_printer_demo, defined with the panel) in the firmware and in
// korva-printer-sim. It calls the board's init first and never returns.
#pragma once

namespace korva {

[[noreturn]] void run_application();

} // namespace korva
