// The application of korva-printer-sim and of the emulated Cortex-M7 (board/mps2_an500/).
// Until the printer panel's entry is there it is the stand-in panel; switching both to the
// panel is the one call below (run_printer_demo() of demo/printer_demo.h) and its include.
#include "board/simulator/sim_application.h"
#include "board/simulator/stand_in_panel.h"

namespace korva::sim {

void run_application() {
    run_stand_in_panel();
}

} // namespace korva::sim
