#include "board/simulator/sim_board.h"

#include <unistd.h>

namespace korva::sim {
namespace {

// write(2): the log must not allocate or reorder with the fatal path's own writes.
void echo_to_standard_error(std::string_view record) {
    (void)!::write(STDERR_FILENO, record.data(), record.size());
    (void)!::write(STDERR_FILENO, "\n", 1);
}

} // namespace

SimulatedBoard& simulated_board() {
    // Static storage for both frame buffers and the heap block; made before `init` runs.
    static SimulatedMemory memory;
    static SimulatedBoard board(memory.blocks(), &echo_to_standard_error);
    return board;
}

} // namespace korva::sim
