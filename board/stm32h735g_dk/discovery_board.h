// DiscoveryBoard: the STM32H735G discovery board behind the shared hardware interface. Its
// bring-up runs in a fixed order: power and clocks, the delay, caches and the cycle counter,
// pins, HyperRAM, the octal flash and the asset copy out of it, the display, the clock counter
// and the touch bus. Every failure on the way is fatal.
#pragma once

#include "board/board_hardware.h"
#include "board/stm32h735g_dk/debug_channel.h"
#include "board/stm32h735g_dk/ft5336.h"
#include "board/stm32h735g_dk/i2c.h"
#include "board/stm32h735g_dk/register_seam.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korva::stm32h735g_dk {

// Where the board's fixed memory blocks are. The firmware takes them from its linker script.
struct BoardMemory {
    std::span<std::byte> heap;
    std::span<Rgb565Pixel> fb1;
    std::span<Rgb565Pixel> fb2;
    // Where the asset image goes in external RAM; the image is this long and starts at offset 0
    // of the flash.
    std::span<std::uint8_t> assets;
};

class DiscoveryBoard final : public BoardHardware {
public:
    DiscoveryBoard(Mmio& mmio, DebugChannel& debug, const BoardMemory& memory)
        : mmio_(mmio)
        , debug_(debug)
        , memory_(memory) {}

    std::span<std::byte> heap_block() override { return memory_.heap; }
    void bring_up() override;

    std::span<Rgb565Pixel> frame_buffer(FrameBuffer which) override;
    bool reload_pending() override;
    void show_at_vertical_blanking(std::span<const Rgb565Pixel> frame) override;

    Result<std::uint8_t, BusError> detect_touch() override;
    Result<TouchPoint, BusError> get_touch() override;

    std::uint32_t counter_ticks() override;
    void clean_data_cache(const void* address, std::size_t bytes) override;
    void write_debug_record(std::string_view record) override { debug_.write(record); }

private:
    Ft5336& touch();

    Mmio& mmio_;
    DebugChannel& debug_;
    BoardMemory memory_;
    bool taken_ = false;
    std::optional<I2cBus> touch_bus_;
    std::optional<Ft5336> touch_;
};

} // namespace korva::stm32h735g_dk
