/*
 * Brings the board up once, then serves the shared hardware interface by forwarding each call to
 * the display, touch, counter or cache driver. Bring-up passes the computed clock frequencies on
 * to the drivers that derive their timing from them, and it creates the touch objects last. Touch
 * calls made before that point are fatal.
 */
#include "board/stm32h735g_dk/discovery_board.h"

#include "board/cortex_m7/caches.h"
#include "board/stm32h735g_dk/board_pins.h"
#include "board/stm32h735g_dk/clocks.h"
#include "board/stm32h735g_dk/counter.h"
#include "board/stm32h735g_dk/delay.h"
#include "board/stm32h735g_dk/hyperram.h"
#include "board/stm32h735g_dk/ltdc.h"
#include "board/stm32h735g_dk/octal_flash.h"
#include "core/base/fatal.h"

namespace korva::stm32h735g_dk {
namespace {

// Registers hold 32-bit bus addresses.
std::uint32_t bus_address(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// The whole block must lie in the window; one that ends exactly at the window's end still passes.
bool inside_external_ram(std::span<const Rgb565Pixel> block, std::uintptr_t window) {
    const auto start = reinterpret_cast<std::uintptr_t>(block.data());
    return start >= window && start + block.size_bytes() <= window + HYPERRAM_BYTES;
}

// The flash driver lives only for this copy. The length of assets decides how many bytes are read.
void load_assets(Mmio& mmio, std::uint32_t kernel_hz, std::span<std::uint8_t> assets) {
    OctalFlash flash = OctalFlash::start(mmio, kernel_hz);
    static_cast<void>(flash.switch_to_octal().unwrap());
    // From here on the flash takes every command on eight lines.
    KORVA_ASSERT(flash.read_configuration_register_2().unwrap() ==
                 flash_command::OCTAL_SINGLE_DATA_RATE);
    static_cast<void>(flash.read(0, assets).unwrap());
}

// Display enable and backlight stay low for 40 ms and go high only after the display controller
// has started on first_frame, so the panel is not lit without a picture signal.
void start_panel(Mmio& mmio, Delay& delay, std::uint32_t first_frame) {
    drive(mmio, LCD_DE, Level::Low);
    drive(mmio, LCD_DISP, Level::Low);
    drive(mmio, LCD_BL_CTRL, Level::Low);
    delay.delay_ms(40);
    start_display(mmio, PANEL_TIMINGS, first_frame);
    drive(mmio, LCD_DE, Level::Low);
    drive(mmio, LCD_DISP, Level::High);
    drive(mmio, LCD_BL_CTRL, Level::High);
}

} // namespace

void DiscoveryBoard::bring_up() {
    if (taken_) {
        fatal("called `Option::unwrap()` on a `None` value"); // the peripherals are taken once
    }
    // Set before any hardware is touched, so a second call is fatal however far the first one got.
    taken_ = true;
    const ClockFrequencies clocks = configure_power_and_clocks(mmio_);
    // The tick is derived from the processor clock, so the delay can only be set up once that
    // clock is final: at 400 MHz it reloads with 399,999 for one millisecond.
    Delay delay(mmio_, clocks.system_hz);
    cortex_m7::enable_instruction_cache(mmio_);
    cortex_m7::enable_data_cache(mmio_);
    cortex_m7::enable_cycle_counter(mmio_);
    configure_board_pins(mmio_);
    // External RAM has to work before the assets are copied into it and before the display starts
    // fetching the first frame from it.
    const std::uintptr_t external_ram = enable_hyperram(mmio_, clocks.pll2.r_hz);
    load_assets(mmio_, clocks.pll2.r_hz, memory_.assets);
    KORVA_ASSERT(inside_external_ram(memory_.fb1, external_ram));
    KORVA_ASSERT(inside_external_ram(memory_.fb2, external_ram));
    start_panel(mmio_, delay, bus_address(memory_.fb1.data()));
    start_counter(mmio_, clocks.timer_hz, COUNTER_TICKS_PER_SECOND);
    // The bus timing is worked out for this kernel clock.
    KORVA_ASSERT(clocks.apb_hz == 100'000'000);
    touch_bus_.emplace(I2cBus::start(mmio_, I2C4, TIMINGR_100_KHZ_AT_100_MHZ));
    // The touch driver keeps a reference to the bus inside touch_bus_, so the bus must be created
    // first and stay in place as long as the driver is used.
    touch_.emplace(*touch_bus_, FT5336_ADDRESS);
}

std::span<Rgb565Pixel> DiscoveryBoard::frame_buffer(FrameBuffer which) {
    switch (which) {
    case FrameBuffer::First:
        return memory_.fb1;
    case FrameBuffer::Second:
        return memory_.fb2;
    }
    // Reached only for a value outside the enumeration; the caller then gets an empty span.
    return {};
}

bool DiscoveryBoard::reload_pending() {
    return stm32h735g_dk::reload_pending(mmio_);
}

void DiscoveryBoard::show_at_vertical_blanking(std::span<const Rgb565Pixel> frame) {
    stm32h735g_dk::show_at_vertical_blanking(mmio_, bus_address(frame.data()));
}

Ft5336& DiscoveryBoard::touch() {
    if (!touch_) [[unlikely]] {
        fatal("called `Option::unwrap()` on a `None` value"); // touch polled before bring-up
    }
    return *touch_;
}

Result<std::uint8_t, BusError> DiscoveryBoard::detect_touch() {
    return touch().detect_touch();
}

Result<TouchPoint, BusError> DiscoveryBoard::get_touch() {
    return touch().get_touch();
}

std::uint32_t DiscoveryBoard::counter_ticks() {
    return read_counter(mmio_);
}

// The display controller reads memory, not the processor's cache, so pixels drawn through the
// cache must be written back before they can be shown.
void DiscoveryBoard::clean_data_cache(const void* address, std::size_t bytes) {
    cortex_m7::clean_data_cache(mmio_, reinterpret_cast<std::uintptr_t>(address), bytes);
}

} // namespace korva::stm32h735g_dk
