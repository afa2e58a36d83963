#include "board/stm32h735g_dk/ltdc.h"
#include "support/fake_registers.h"

#include <gtest/gtest.h>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeRegisters;

TEST(LtdcRegisters, PanelTimings) {
    const LtdcRegisters r = ltdc_registers(PANEL_TIMINGS, 2);
    // Sync 41 / 10, back porch 2 / 2, 480 x 272 active, front porch 32 / 2: each register
    // holds the accumulated position minus one, horizontal in the upper half.
    EXPECT_EQ(r.sscr, 0x0028'0009u);
    EXPECT_EQ(r.bpcr, 0x002A'000Bu);
    EXPECT_EQ(r.awcr, 0x020A'011Bu);
    EXPECT_EQ(r.twcr, 0x022A'011Du);
    // Layer 1 covers the active area: first column 43 to column 522, lines 12 to 283.
    EXPECT_EQ(r.l1whpcr, 0x020A'002Bu);
    EXPECT_EQ(r.l1wvpcr, 0x011B'000Cu);
    EXPECT_EQ(r.l1cfblr, 0x03C0'03C7u); // 960-byte pitch, 960 + 7 fetched
    EXPECT_EQ(r.l1cfblnr, 272u);
}

TEST(LtdcRegisters, FollowTheTimings) {
    const DisplayTimings small{.width = 10,
                               .height = 4,
                               .hsync = 1,
                               .hback_porch = 1,
                               .hfront_porch = 1,
                               .vsync = 1,
                               .vback_porch = 1,
                               .vfront_porch = 1};
    const LtdcRegisters r = ltdc_registers(small, 4);
    EXPECT_EQ(r.sscr, 0u);
    EXPECT_EQ(r.bpcr, 0x0001'0001u);
    EXPECT_EQ(r.awcr, 0x000B'0005u);
    EXPECT_EQ(r.twcr, 0x000C'0006u);
    EXPECT_EQ(r.l1whpcr, 0x000B'0002u);
    EXPECT_EQ(r.l1cfblr, 0x0028'002Fu);
}

TEST(StartDisplay, ProgramsLayerOneAndReloadsAtOnce) {
    FakeRegisters regs;
    regs.values[ltdc::GCR] = ltdc::GCR_POLARITIES; // as if left inverted
    start_display(regs, PANEL_TIMINGS, 0x7000'0000);
    const LtdcRegisters expected = ltdc_registers(PANEL_TIMINGS, 2);
    EXPECT_EQ(regs.values[ltdc::SSCR], expected.sscr);
    EXPECT_EQ(regs.values[ltdc::TWCR], expected.twcr);
    EXPECT_EQ(regs.values[ltdc::L1WHPCR], expected.l1whpcr);
    EXPECT_EQ(regs.values[ltdc::GCR], ltdc::GCR_LTDCEN); // all polarities at their default
    EXPECT_EQ(regs.values[ltdc::L1PFCR], ltdc::PIXEL_FORMAT_RGB565);
    EXPECT_EQ(regs.values[ltdc::L1CFBAR], 0x7000'0000u);
    EXPECT_EQ(regs.values[ltdc::L1CR] & ltdc::L1CR_LEN, ltdc::L1CR_LEN);
    // The immediate reload is the last step: it makes everything above take effect.
    ASSERT_FALSE(regs.writes.empty());
    EXPECT_EQ(regs.writes.back(), (FakeRegisters::Write{ltdc::SRCR, ltdc::SRCR_IMR}));
}

TEST(ShowAtVerticalBlanking, WritesTheAddressThenRequestsTheReload) {
    FakeRegisters regs;
    show_at_vertical_blanking(regs, 0x7003'FC00);
    ASSERT_EQ(regs.writes.size(), 2u);
    EXPECT_EQ(regs.writes[0], (FakeRegisters::Write{ltdc::L1CFBAR, 0x7003'FC00}));
    EXPECT_EQ(regs.writes[1], (FakeRegisters::Write{ltdc::SRCR, ltdc::SRCR_VBR}));
    // The controller clears the request at the blanking.
    EXPECT_TRUE(reload_pending(regs));
    regs.values[ltdc::SRCR] = 0;
    EXPECT_FALSE(reload_pending(regs));
}

} // namespace
} // namespace korva::stm32h735g_dk
