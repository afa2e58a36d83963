// The application of korva-printer-sim and of the emulated Cortex-M7 (board/mps2_an500/): the
// printer panel's entry, as the firmware runs it.
#include "board/application.h"
#include "board/simulator/sim_application.h"

namespace korva::sim {

void run_application() {
    korva::run_application();
}

} // namespace korva::sim
