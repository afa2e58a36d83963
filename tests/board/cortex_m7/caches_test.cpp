/*
 * Runs the cache routines against a fake register block and checks the maintenance operations they
 * write. Cleaning has two routes: line by line by address while the range overlaps no more lines
 * than the cache holds, otherwise the whole cache by set and way. The tests pin both routes and
 * the switch between them, then the order of invalidating and enabling.
 */
#include "board/cortex_m7/caches.h"
#include "board/cortex_m7/core_peripherals.h"
#include "support/fake_board_peripherals.h"

#include <gtest/gtest.h>
#include <set>

namespace korva::cortex_m7 {
namespace {

using test_support::FakeRegisters;

// Each test gets a fresh fixture, so register values and recorded writes do not carry over from
// one test to the next.
class CachesTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::model_core_and_clocks(regs); }
    FakeRegisters regs;
};

TEST_F(CachesTest, LineSizeComesFromTheCacheTypeRegister) {
    EXPECT_EQ(data_cache_line_bytes(regs), 32u);
    // The field at bit 16 is the base-2 logarithm of the line size in 4-byte words: 4 gives 16
    // words, 64 bytes.
    regs.values[scb::CTR] = 4u << 16;
    EXPECT_EQ(data_cache_line_bytes(regs), 64u);
}

TEST_F(CachesTest, CleansEveryLineThatOverlapsTheRange) {
    struct Case {
        std::uint32_t address;
        std::size_t bytes;
        std::vector<std::uint32_t> lines;
    };
    // Expected lines are in ascending order, from the one holding the first byte to the one
    // holding the last. For 130 bytes at 0x7000'001F the last byte is 0x7000'00A0, so six lines
    // are cleaned.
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
        // The fake accumulates writes, so without this a case would also see the lines of those
        // before it.
        regs.writes.clear();
        clean_data_cache(regs, c.address, c.bytes);
        EXPECT_EQ(regs.writes_to(scb::DCCMVAC), c.lines) << std::hex << c.address;
    }
}

TEST_F(CachesTest, ARangeTheCacheCouldHoldIsCleanedLineByLine) {
    // 32 KiB: as many lines as the cache has.
    clean_data_cache(regs, 0x7003'FC00, 256 * 4 * 32);
    const std::vector<std::uint32_t> lines = regs.writes_to(scb::DCCMVAC);
    ASSERT_EQ(lines.size(), 256u * 4u);
    EXPECT_EQ(lines.front(), 0x7003'FC00u);
    EXPECT_EQ(lines.back(), 0x7004'7BE0u);
    EXPECT_TRUE(regs.writes_to(scb::DCCSW).empty());
}

TEST_F(CachesTest, AWholeFrameBufferIsCleanedBySetAndWay) {
    clean_data_cache(regs, 0x7003'FC00, 480 * 272 * 2);
    EXPECT_TRUE(regs.writes_to(scb::DCCMVAC).empty());
    const std::vector<std::uint32_t> cleaned = regs.writes_to(scb::DCCSW);
    ASSERT_EQ(cleaned.size(), 256u * 4u);
    // Set index from bit 5, way from bit 30: the walk starts at set 255 of way 3 and ends at set 0
    // of way 0.
    EXPECT_EQ(cleaned.front(), 255u << 5 | 3u << 30);
    EXPECT_EQ(cleaned.back(), 0u);
    // With the count above, this shows that no set and way pair is cleaned twice.
    const std::set<std::uint32_t> distinct(cleaned.begin(), cleaned.end());
    EXPECT_EQ(distinct.size(), cleaned.size());
    EXPECT_EQ(regs.writes.back().address, scb::DCCSW);
}

TEST_F(CachesTest, OneLineMoreThanTheCacheHoldsIsCleanedBySetAndWay) {
    // Starting inside a line: 32 KiB then overlap one line more.
    clean_data_cache(regs, 0x7000'0010, 256 * 4 * 32);
    EXPECT_TRUE(regs.writes_to(scb::DCCMVAC).empty());
    EXPECT_EQ(regs.writes_to(scb::DCCSW).size(), 256u * 4u);
}

TEST_F(CachesTest, DataCacheIsInvalidatedBySetAndWayBeforeItIsEnabled) {
    enable_data_cache(regs);
    const std::vector<std::uint32_t> invalidated = regs.writes_to(scb::DCISW);
    ASSERT_EQ(invalidated.size(), 256u * 4u);
    EXPECT_EQ(invalidated.front(), 255u << 5 | 3u << 30);
    EXPECT_EQ(invalidated.back(), 0u);
    // Enabling has to be the last write: the cache's contents are undefined after reset, and stale
    // lines could otherwise be hit.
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
} // namespace korva::cortex_m7
