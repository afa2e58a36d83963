/*
 * Computes the display controller's register values from the panel timings, programs them with one
 * RGB565 layer, and later swaps that layer's frame buffer. Layer registers are shadowed, so what
 * is written to them takes effect only when a reload is requested through SRCR.
 */
#include "board/stm32h735g_dk/ltdc.h"

#include "board/stm32h735g_dk/rcc.h"

namespace korva::stm32h735g_dk {
namespace {

constexpr std::uint32_t pair(std::uint32_t horizontal, std::uint32_t vertical) {
    return horizontal << 16 | vertical;
}

} // namespace

LtdcRegisters ltdc_registers(const DisplayTimings& t, std::uint32_t bytes_per_pixel) {
    const std::uint32_t back_h = t.hsync + t.hback_porch - 1;
    const std::uint32_t back_v = t.vsync + t.vback_porch - 1;
    const std::uint32_t active_h = back_h + t.width;
    const std::uint32_t active_v = back_v + t.height;
    const std::uint32_t line_bytes = t.width * bytes_per_pixel;
    // The line length the controller fetches is the line's bytes plus 7 on this family.
    constexpr std::uint32_t fetch_extra = 7;
    return LtdcRegisters{
        .sscr = pair(t.hsync - 1, t.vsync - 1),
        .bpcr = pair(back_h, back_v),
        .awcr = pair(active_h, active_v),
        .twcr = pair(active_h + t.hfront_porch, active_v + t.vfront_porch),
        .l1whpcr = pair(active_h, back_h + 1),
        .l1wvpcr = pair(active_v, back_v + 1),
        .l1cfblr = pair(line_bytes, line_bytes + fetch_extra),
        .l1cfblnr = t.height,
    };
}

void start_display(Mmio& mmio, const DisplayTimings& timings, std::uint32_t frame_buffer) {
    rcc::enable_clock(mmio, rcc::APB3ENR, rcc::LTDCEN);
    rcc::pulse_reset(mmio, rcc::APB3RSTR, rcc::LTDCEN);
    // Two bytes per pixel must agree with the RGB565 format set below, or the line pitch would be
    // wrong.
    const LtdcRegisters registers = ltdc_registers(timings, 2);
    mmio.write(ltdc::SSCR, registers.sscr);
    mmio.write(ltdc::BPCR, registers.bpcr);
    mmio.write(ltdc::AWCR, registers.awcr);
    mmio.write(ltdc::TWCR, registers.twcr);
    mmio.clear_bits(ltdc::GCR, ltdc::GCR_POLARITIES);
    mmio.write(ltdc::BCCR, 0); // black around and behind the layer
    mmio.set_bits(ltdc::GCR, ltdc::GCR_LTDCEN);

    mmio.write(ltdc::L1WHPCR, registers.l1whpcr);
    mmio.write(ltdc::L1WVPCR, registers.l1wvpcr);
    mmio.write(ltdc::L1PFCR, ltdc::PIXEL_FORMAT_RGB565);
    mmio.write(ltdc::L1CACR, 0xFF); // opaque
    mmio.write(ltdc::L1DCCR, 0);
    constexpr std::uint32_t constant_alpha_blending = 0x4 << 8 | 0x5;
    mmio.write(ltdc::L1BFCR, constant_alpha_blending);
    mmio.write(ltdc::L1CFBAR, frame_buffer);
    mmio.write(ltdc::L1CFBLR, registers.l1cfblr);
    mmio.write(ltdc::L1CFBLNR, registers.l1cfblnr);
    mmio.set_bits(ltdc::L1CR, ltdc::L1CR_LEN);
    // Loads the layer settings above at once instead of waiting for a blanking period.
    mmio.write(ltdc::SRCR, ltdc::SRCR_IMR);
}

bool reload_pending(Mmio& mmio) {
    // Software sets the bit; the controller clears it once the reload has happened.
    return (mmio.read(ltdc::SRCR) & ltdc::SRCR_VBR) != 0;
}

// The address goes in before the reload request; the other way round, a blanking between the two
// writes would reload the old address.
void show_at_vertical_blanking(Mmio& mmio, std::uint32_t frame_buffer) {
    mmio.write(ltdc::L1CFBAR, frame_buffer);
    mmio.write(ltdc::SRCR, ltdc::SRCR_VBR);
}

} // namespace korva::stm32h735g_dk
