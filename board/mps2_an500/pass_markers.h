// The points of a loop pass where the instruction counter (instruction_counter/) reads its
// count. The emulated firmware calls these functions there; the counter finds them by their
// addresses, which the run takes from the ELF's symbols.
//
//   pass begins ... drawing begins ... drawing ends ... pass ends [the run's own bookkeeping]
//
// A pass is the shared loop's: timers and animations, the drawing step when the window wants
// a frame, and the touch events. The drawing step runs from waiting for the reload to the
// buffer change request, the render and the cache clean between them. What the emulated run
// does between passes (clock, script, screenshots) is counted in neither.
#pragma once

extern "C" {

void korva_pass_begins();
void korva_pass_ends();
void korva_drawing_begins();
void korva_drawing_ends();

} // extern "C"
