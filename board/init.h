// init: the board's start, called once by the application entry before anything else touches
// the runtime. It hands the heap block to the first-fit allocator (nothing may allocate before),
// brings up the hardware and installs the board's platform (StmBackend) into the runtime. Any
// failure is fatal. Each board's executable links its own.
#pragma once

namespace korva {

void init();

} // namespace korva
