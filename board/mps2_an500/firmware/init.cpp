// The emulated board's start: the same steps as the discovery board's and the simulator's.
#include "board/init.h"

#include "board/board_heap.h"
#include "board/heap_owner_report.h"
#include "board/install_backend.h"
#include "board/mps2_an500/firmware/memory_blocks.h"
#include "board/stm_backend.h"

namespace korva {

void init() {
    mps2_an500::EmulatedBoard& board = mps2_an500::emulated_board();
    install_heap(board.heap_block());
    board_heap_owners().install();
    board.bring_up();
    install_backend(Platform::create<StmBackend>(board, board.full_frames()
                                                            ? RepaintBufferType::NewBuffer
                                                            : RepaintBufferType::SwappedBuffers));
}

} // namespace korva
