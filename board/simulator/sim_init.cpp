// The simulator's board start: the same steps as the firmware's, over the simulated board.
#include "board/board_heap.h"
#include "board/heap_owner_report.h"
#include "board/init.h"
#include "board/install_backend.h"
#include "board/simulator/sim_board.h"
#include "board/stm_backend.h"

namespace korva {

void init() {
    sim::SimulatedBoard& board = sim::simulated_board();
    install_heap(board.heap_block());
    board_heap_owners().install();
    board.bring_up();
    install_backend(Platform::create<StmBackend>(board, board.full_frames()
                                                            ? RepaintBufferType::NewBuffer
                                                            : RepaintBufferType::SwappedBuffers));
}

} // namespace korva
