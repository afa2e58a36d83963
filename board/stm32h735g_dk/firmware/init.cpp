#include "board/stm32h735g_dk/firmware/init.h"

#include "board/board_heap.h"
#include "board/install_backend.h"
#include "board/stm32h735g_dk/discovery_board.h"
#include "board/stm32h735g_dk/firmware/memory_blocks.h"
#include "board/timer_loop_platform.h"

namespace korva::stm32h735g_dk {

void init() {
    // Function-local statics of trivially destructible types: constructed here, never
    // destroyed, nothing registered for program exit.
    static DirectMmio mmio;
    static DiscoveryBoard board(mmio, DEBUG_CHANNEL, board_memory());
    install_heap(board.heap_block());
    board.bring_up();
    install_backend(Platform::create<TimerLoopPlatform>(board));
}

} // namespace korva::stm32h735g_dk
