// EmulatedBoard: the simulator's peripherals running on the emulated Cortex-M7 (QEMU's
// mps2-an500), behind the same hardware interface. The machine has no display controller or
// touch controller of the discovery board's kind, so the firmware carries the simulated ones
// (sim::SimulatedBoard) over the linker's memory blocks, and adds what only the target has:
//
// - the data cache cleaned by address over each frame with the core's own maintenance
//   register, as on the board (QEMU models no cache, so the clean costs its instructions but
//   changes nothing);
// - the instruction counter's markers around the drawing step (pass_markers.h);
// - debug records echoed to the host's console through semihosting.
#pragma once

#include "board/simulator/simulated_board.h"

namespace korva::mps2_an500 {

class EmulatedBoard final : public sim::SimulatedBoard {
public:
    explicit EmulatedBoard(sim::BoardBlocks blocks);

    bool reload_pending() override;
    void show_at_vertical_blanking(std::span<const Rgb565Pixel> frame) override;
    void clean_data_cache(const void* address, std::size_t bytes) override;
};

} // namespace korva::mps2_an500
