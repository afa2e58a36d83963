// The application of a simulator or emulated board built for a board application (the
// printer panel's korva-printer-sim, an example's simulator): the application's entry, as the
// firmware runs it.
#include "board/application.h"
#include "board/simulator/sim_application.h"

namespace korva::sim {

void run_application() {
    korva::run_application();
}

} // namespace korva::sim
