// The application of korva-stand-in-sim: the stand-in panel.
#include "board/simulator/sim_application.h"
#include "board/simulator/stand_in_panel.h"

namespace korva::sim {

void run_application() {
    run_stand_in_panel();
}

} // namespace korva::sim
