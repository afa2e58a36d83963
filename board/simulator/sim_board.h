// The simulator's one board, set up by the command line before the entry runs `init`.
#pragma once

#include "board/simulator/simulated_board.h"

namespace korva::sim {

SimulatedBoard& simulated_board();

} // namespace korva::sim
