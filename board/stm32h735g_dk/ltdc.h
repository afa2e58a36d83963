// The LCD-TFT display controller: the panel's timings, layer 1 in RGB565 over a frame buffer,
// and the change of frame buffer at the next vertical blanking.
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>

namespace korva::stm32h735g_dk {

inline constexpr std::uint32_t LTDC = 0x5000'1000;

namespace ltdc {
inline constexpr std::uint32_t SSCR = LTDC + 0x08;
inline constexpr std::uint32_t BPCR = LTDC + 0x0C;
inline constexpr std::uint32_t AWCR = LTDC + 0x10;
inline constexpr std::uint32_t TWCR = LTDC + 0x14;
inline constexpr std::uint32_t GCR = LTDC + 0x18;
inline constexpr std::uint32_t SRCR = LTDC + 0x24;
inline constexpr std::uint32_t BCCR = LTDC + 0x2C;
inline constexpr std::uint32_t L1CR = LTDC + 0x84;
inline constexpr std::uint32_t L1WHPCR = LTDC + 0x88;
inline constexpr std::uint32_t L1WVPCR = LTDC + 0x8C;
inline constexpr std::uint32_t L1PFCR = LTDC + 0x94;
inline constexpr std::uint32_t L1CACR = LTDC + 0x98;
inline constexpr std::uint32_t L1DCCR = LTDC + 0x9C;
inline constexpr std::uint32_t L1BFCR = LTDC + 0xA0;
inline constexpr std::uint32_t L1CFBAR = LTDC + 0xAC;
inline constexpr std::uint32_t L1CFBLR = LTDC + 0xB0;
inline constexpr std::uint32_t L1CFBLNR = LTDC + 0xB4;

inline constexpr std::uint32_t GCR_LTDCEN = bit(0);
inline constexpr std::uint32_t GCR_POLARITIES = bit(28) | bit(29) | bit(30) | bit(31);
inline constexpr std::uint32_t SRCR_IMR = bit(0); // reload now
inline constexpr std::uint32_t SRCR_VBR = bit(1); // reload at the next vertical blanking
inline constexpr std::uint32_t L1CR_LEN = bit(0);
inline constexpr std::uint32_t PIXEL_FORMAT_RGB565 = 0x2;
} // namespace ltdc

// Sync widths and porches in pixel clocks (horizontal) and lines (vertical).
struct DisplayTimings {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t hsync = 0;
    std::uint32_t hback_porch = 0;
    std::uint32_t hfront_porch = 0;
    std::uint32_t vsync = 0;
    std::uint32_t vback_porch = 0;
    std::uint32_t vfront_porch = 0;
};

// The discovery board's 480 x 272 panel.
inline constexpr DisplayTimings PANEL_TIMINGS{
    .width = 480,
    .height = 272,
    .hsync = 41,
    .hback_porch = 2,
    .hfront_porch = 32,
    .vsync = 10,
    .vback_porch = 2,
    .vfront_porch = 2,
};

// The timing registers (each field is an accumulated position minus one) and layer 1 covering
// the whole active area.
struct LtdcRegisters {
    std::uint32_t sscr;
    std::uint32_t bpcr;
    std::uint32_t awcr;
    std::uint32_t twcr;
    std::uint32_t l1whpcr;
    std::uint32_t l1wvpcr;
    std::uint32_t l1cfblr;
    std::uint32_t l1cfblnr;
};
LtdcRegisters ltdc_registers(const DisplayTimings& timings, std::uint32_t bytes_per_pixel);

// Resets the controller, programs the timings with every sync, data-enable and pixel-clock
// polarity at its default (active low, clock not inverted), and shows layer 1 in RGB565 from
// the frame buffer at once.
void start_display(Mmio& mmio, const DisplayTimings& timings, std::uint32_t frame_buffer);

// True while a reload requested by show_at_vertical_blanking has not happened yet.
bool reload_pending(Mmio& mmio);
// Points layer 1 at the frame buffer from the next vertical blanking on.
void show_at_vertical_blanking(Mmio& mmio, std::uint32_t frame_buffer);

} // namespace korva::stm32h735g_dk
