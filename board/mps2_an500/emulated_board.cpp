#include "board/mps2_an500/emulated_board.h"

#include "board/cortex_m7/caches.h"
#include "board/mps2_an500/pass_markers.h"
#include "board/mps2_an500/semihosting.h"

namespace korva::mps2_an500 {
namespace {

void echo_to_console(std::string_view record) {
    semihosting::write_console(record);
    semihosting::write_console("\n");
}

} // namespace

EmulatedBoard::EmulatedBoard(sim::BoardBlocks blocks)
    : SimulatedBoard(blocks, &echo_to_console) {}

// The drawing step starts by waiting for the reload of the frame before.
bool EmulatedBoard::reload_pending() {
    korva_drawing_begins();
    return SimulatedBoard::reload_pending();
}

// And ends with the request to show the new frame.
void EmulatedBoard::show_at_vertical_blanking(std::span<const Rgb565Pixel> frame) {
    SimulatedBoard::show_at_vertical_blanking(frame);
    korva_drawing_ends();
}

void EmulatedBoard::clean_data_cache(const void* address, std::size_t bytes) {
    // The core's cache maintenance, as on every Cortex-M7.
    cortex_m7::DirectMmio mmio;
    cortex_m7::clean_data_cache(mmio, reinterpret_cast<std::uintptr_t>(address), bytes);
    SimulatedBoard::clean_data_cache(address, bytes);
}

} // namespace korva::mps2_an500
