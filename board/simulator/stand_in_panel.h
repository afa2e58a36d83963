// A stand-in for the printer panel, small enough to read at a glance: a window with one button
// that changes colour and writes "stand-in panel: clicked N" to the log on every tap. The
// simulator runs it until the panel's own entry takes its place, and the simulator's tests keep
// using it, because they are about the board and not about the panel.
#pragma once

#include "core/item_tree/item_tree_vtable.h"

namespace korva::sim {

// Creates the panel and shows its window, once the board's platform is installed; the panel
// lives as long as the handle. In-process harnesses that run the loop's passes themselves
// (the event-loop fuzz target) start here.
ItemTreeRc show_stand_in_panel();

// The same steps as the panel's entry: the board's init, the panel, the event loop.
[[noreturn]] void run_stand_in_panel();

} // namespace korva::sim
