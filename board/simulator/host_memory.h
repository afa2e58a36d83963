// Host memory for the simulator's own bookkeeping (scripts, the recorded log, recordings).
//
// Once the board's start-up has run, every operator new of the process is served by the
// firmware's first-fit heap in its 200 KiB block, exactly as on the device. The simulator's own
// data must stay out of that block, or the heap figures would be the simulator's and not the
// panel's, and a block allocated before start-up would be freed into the wrong heap. So that
// data lives in the standard polymorphic containers over host_memory(), the C library's heap,
// which the simulator makes the default memory resource before anything else.
#pragma once

#include <memory_resource>

namespace korva::sim {

std::pmr::memory_resource* host_memory();

} // namespace korva::sim
