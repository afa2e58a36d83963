// The firmware's board start: the heap, the discovery board's bring-up, and the shared event
// loop's platform over it.
#include "board/init.h"

#include "board/board_heap.h"
#include "board/install_backend.h"
#include "board/stm32h735g_dk/discovery_board.h"
#include "board/stm32h735g_dk/firmware/memory_blocks.h"
#include "board/stm_backend.h"

namespace korva {

void init() {
    // Function-local statics of trivially destructible types: constructed here, never
    // destroyed, nothing registered for program exit.
    static stm32h735g_dk::DirectMmio mmio;
    static stm32h735g_dk::DiscoveryBoard board(mmio, stm32h735g_dk::DEBUG_CHANNEL,
                                               stm32h735g_dk::board_memory());
    install_heap(board.heap_block());
    board.bring_up();
    install_backend(Platform::create<StmBackend>(board));
}

} // namespace korva
