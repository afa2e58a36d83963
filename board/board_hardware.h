// BoardHardware: what the shared event loop needs from a board, and nothing more. Each board
// folder implements it: the STM32H735G discovery board on the metal, the simulator on the host.
//
// The loop draws into one of two frame buffers while the display controller scans out the
// other, polls the touch controller once per pass, reads a free-running 10 kHz counter as its
// clock and writes its log records to a debug channel. The heap block is handed to the
// first-fit allocator before anything else runs.
#pragma once

#include "core/base/result.h"
#include "renderers/software/physical_region.h"
#include "renderers/software/rgb565_pixel.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korva {

inline constexpr std::size_t DISPLAY_WIDTH = 480;
inline constexpr std::size_t DISPLAY_HEIGHT = 272;
// RGB565, one line after the other with no padding.
inline constexpr std::size_t FRAME_BUFFER_PIXELS = DISPLAY_WIDTH * DISPLAY_HEIGHT;
// The counter's rate: one tick is 0.1 ms.
inline constexpr std::uint32_t COUNTER_TICKS_PER_SECOND = 10'000;

enum class FrameBuffer : std::uint8_t {
    First,  // FB1, shown first
    Second, // FB2
};

// A position in the touch controller's own axes, which are transposed against the display: the
// display x is the controller's y and the display y is its x.
struct TouchPoint {
    std::uint16_t x = 0;
    std::uint16_t y = 0;

    friend bool operator==(const TouchPoint&, const TouchPoint&) = default;
};

// Why a transfer on the touch bus failed.
enum class BusError : std::uint8_t {
    Timeout,         // a flag the transfer waits for never came
    Nack,            // the device did not acknowledge its address or a byte
    Bus,             // a misplaced start or stop condition
    ArbitrationLost, // another master drove the bus
};

class BoardHardware {
public:
    BoardHardware(const BoardHardware&) = delete;
    BoardHardware& operator=(const BoardHardware&) = delete;

    // The memory the first-fit allocator manages. Available before bring_up, which must not
    // allocate.
    virtual std::span<std::byte> heap_block() = 0;
    // Brings up clocks, memories, display, counter and touch bus. Once only: a second call is
    // a fatal error.
    virtual void bring_up() = 0;

    // Display controller.
    virtual std::span<Rgb565Pixel> frame_buffer(FrameBuffer which) = 0;
    // True while a buffer change requested by show_at_vertical_blanking has not happened yet;
    // until then the previously shown buffer may still be scanned out.
    virtual bool reload_pending() = 0;
    // Makes the display controller show these pixels from the next vertical blanking on.
    virtual void show_at_vertical_blanking(std::span<const Rgb565Pixel> frame) = 0;

    // Touch controller: the number of touch points, and the first of them.
    virtual Result<std::uint8_t, BusError> detect_touch() = 0;
    virtual Result<TouchPoint, BusError> get_touch() = 0;

    // The free-running 32-bit count at COUNTER_TICKS_PER_SECOND; it wraps after about 4.97
    // days (TickClock extends it).
    virtual std::uint32_t counter_ticks() = 0;

    // Writes the data cache back to memory over these bytes, so that other bus masters (the
    // display controller) see what the processor wrote.
    virtual void clean_data_cache(const void* address, std::size_t bytes) = 0;

    // Writes one text record to the debug channel.
    virtual void write_debug_record(std::string_view record) = 0;

    // The event loop finished a pass; `drawn` is the region of the frame it rendered in this
    // pass, if it rendered one. The discovery board has nothing to do here; the simulator
    // moves its clock on, plays its script and counts frames.
    virtual void pass_finished(const PhysicalRegion* drawn) { (void)drawn; }

protected:
    BoardHardware() = default;
    // Not virtual: boards are never destroyed through this interface (the firmware's lives
    // until reset), and a trivial destructor keeps static board objects free of exit-time
    // registrations.
    ~BoardHardware() = default;
};

} // namespace korva
