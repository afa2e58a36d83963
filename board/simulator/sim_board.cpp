#include "board/simulator/sim_board.h"

namespace korva::sim {

SimulatedBoard& simulated_board() {
    // Static storage for both frame buffers and the heap block; made before `init` runs.
    static SimulatedBoard board;
    return board;
}

} // namespace korva::sim
