// A stand-in for the printer panel, small enough to read at a glance: a window with one button
// that changes colour and writes "stand-in panel: clicked N" to the log on every tap. The
// simulator runs it until the panel's own entry takes its place, and the simulator's tests keep
// using it, because they are about the board and not about the panel.
#pragma once

namespace korva::sim {

// The same steps as the panel's entry: the board's init, the window, the event loop.
[[noreturn]] void run_stand_in_panel();

} // namespace korva::sim
