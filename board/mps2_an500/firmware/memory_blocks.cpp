#include "board/mps2_an500/firmware/memory_blocks.h"

#include <cstddef>
#include <new>

// Placed by the linker script.
extern "C" {
extern korva::Rgb565Pixel FB1[];
extern korva::Rgb565Pixel FB2[];
extern std::byte __emulator_memory_start[];
extern std::byte __emulator_memory_end[];
}

namespace korva::mps2_an500 {
namespace {

// Zero-initialised data in SSRAM2/3: the heap is handed to the allocator at init.
alignas(16) std::byte HEAP[sim::HEAP_BYTES];

// Built in place on first use and never destroyed, like everything the firmware keeps until
// the run ends: no exit-time registration.
template <typename T>
struct UntilTheEnd {
    alignas(T) std::byte bytes[sizeof(T)];
    T* object = nullptr;

    template <typename... Arguments>
    T& get(Arguments&&... arguments) {
        if (object == nullptr) {
            object = new (bytes) T(static_cast<Arguments&&>(arguments)...);
        }
        return *object;
    }
};

UntilTheEnd<EmulatedBoard> board;
UntilTheEnd<std::pmr::monotonic_buffer_resource> bookkeeping;

} // namespace

EmulatedBoard& emulated_board() {
    return board.get(sim::BoardBlocks{
        .heap = HEAP,
        .fb1 = {FB1, FRAME_BUFFER_PIXELS},
        .fb2 = {FB2, FRAME_BUFFER_PIXELS},
    });
}

std::pmr::memory_resource& emulator_memory() {
    return bookkeeping.get(
        __emulator_memory_start,
        static_cast<std::size_t>(__emulator_memory_end - __emulator_memory_start),
        std::pmr::null_memory_resource());
}

} // namespace korva::mps2_an500
