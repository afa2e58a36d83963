/*
 * Checks the cache and cycle counter routines against a fake register file that logs writes in
 * order. Cache maintenance has no result to read back on the host, so the tests look at which
 * addresses or set and way values were written to the maintenance registers. Range cleaning is
 * tried with aligned, straddling, empty and frame buffer sized ranges, and enabling the data cache
 * is checked for its order of writes.
 */
#include "board/stm32h735g_dk/caches.h"
#include "board/stm32h735g_dk/core_peripherals.h"
#include "support/fake_board_peripherals.h"

#include <gtest/gtest.h>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeRegisters;

class CachesTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::model_core_and_clocks(regs); }
    FakeRegisters regs;
};

TEST_F(CachesTest, LineSizeComesFromTheCacheTypeRegister) {
    EXPECT_EQ(data_cache_line_bytes(regs), 32u);
    // The field at bit 16 holds the base-two logarithm of the line length in 4-byte words: 4 means
    // 16 words, or 64 bytes.
    regs.values[scb::CTR] = 4u << 16;
    EXPECT_EQ(data_cache_line_bytes(regs), 64u);
}

TEST_F(CachesTest, CleansEveryLineThatOverlapsTheRange) {
    struct Case {
        std::uint32_t address;
        std::size_t bytes;
        std::vector<std::uint32_t> lines;
    };
    // A line counts as soon as one byte of the range lies in it. In the last case the range starts
    // at offset 0x1F and its 130th byte is at 0xA0, so the line at 0xA0 belongs to it and six
    // lines are cleaned.
    const Case cases[] = {
        {0x7000'0000, 64, {0x7000'0000, 0x7000'0020}},
        {0x7000'0010, 32, {0x7000'0000, 0x7000'0020}}, // straddles two lines
        {0x7000'001F, 1, {0x7000'0000}},
        {0x7000'0000, 0, {}},
        // Around the eight lines a loop.
        {0x7000'0000,
         256,
         {0x7000'0000, 0x7000'0020, 0x7000'0040, 0x7000'0060, 0x7000'0080, 0x7000'00A0, 0x7000'00C0,
          0x7000'00E0}},
        {0x7000'0004,
         256,
         {0x7000'0000, 0x7000'0020, 0x7000'0040, 0x7000'0060, 0x7000'0080, 0x7000'00A0, 0x7000'00C0,
          0x7000'00E0, 0x7000'0100}},
        {0x7000'0000, 96, {0x7000'0000, 0x7000'0020, 0x7000'0040}},
        {0x7000'0000, 128, {0x7000'0000, 0x7000'0020, 0x7000'0040, 0x7000'0060}},
        {0x7000'0010, 128, {0x7000'0000, 0x7000'0020, 0x7000'0040, 0x7000'0060, 0x7000'0080}},
        {0x7000'001F,
         130,
         {0x7000'0000, 0x7000'0020, 0x7000'0040, 0x7000'0060, 0x7000'0080, 0x7000'00A0}},
    };
    for (const Case& c : cases) {
        // The log grows across calls, so without this each case would also see the lines of the
        // cases before it.
        regs.writes.clear();
        clean_data_cache(regs, c.address, c.bytes);
        EXPECT_EQ(regs.writes_to(scb::DCCMVAC), c.lines) << std::hex << c.address;
    }
}

TEST_F(CachesTest, AWholeFrameBufferIsCleanedLineByLine) {
    clean_data_cache(regs, 0x7003'FC00, 480 * 272 * 2);
    const std::vector<std::uint32_t> lines = regs.writes_to(scb::DCCMVAC);
    ASSERT_EQ(lines.size(), 480u * 272u * 2u / 32u);
    EXPECT_EQ(lines.front(), 0x7003'FC00u);
    // The buffer takes 261120 (0x3FC00) bytes and ends at 0x7007'F800, so its last 32-byte line
    // starts at 0x7007'F7E0.
    EXPECT_EQ(lines.back(), 0x7007'F7E0u);
}

TEST_F(CachesTest, DataCacheIsInvalidatedBySetAndWayBeforeItIsEnabled) {
    enable_data_cache(regs);
    const std::vector<std::uint32_t> invalidated = regs.writes_to(scb::DCISW);
    ASSERT_EQ(invalidated.size(), 256u * 4u);
    // The set number sits from bit 5 and the way from bit 30. The walk covers 256 sets of 4 ways,
    // starting at set 255, way 3 and counting down to zero.
    EXPECT_EQ(invalidated.front(), 255u << 5 | 3u << 30);
    EXPECT_EQ(invalidated.back(), 0u);
    // Enabling must be the last write, since lines not yet invalidated could otherwise supply
    // stale data.
    EXPECT_EQ(regs.writes.back(), (FakeRegisters::Write{scb::CCR, scb::CCR_DC}));
}

TEST_F(CachesTest, InstructionCacheAndCycleCounter) {
    enable_instruction_cache(regs);
    EXPECT_EQ(regs.writes_to(scb::ICIALLU).size(), 1u);
    EXPECT_EQ(regs.values[scb::CCR] & scb::CCR_IC, scb::CCR_IC);
    enable_cycle_counter(regs);
    EXPECT_EQ(regs.values[dwt::DEMCR] & dwt::DEMCR_TRCENA, dwt::DEMCR_TRCENA);
    EXPECT_EQ(regs.values[dwt::CTRL] & dwt::CTRL_CYCCNTENA, dwt::CTRL_CYCCNTENA);
    EXPECT_EQ(regs.values[dwt::LAR], dwt::LAR_KEY);
}

} // namespace
} // namespace korva::stm32h735g_dk
