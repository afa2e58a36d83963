/*
 * Drives the octal flash driver against a fake device that records each command with its
 * instruction, line configuration, dummy cycles, address and length. The device starts in
 * single-line mode and answers eight-line commands only after switch_to_octal, so the tests that
 * read data switch first. Bus failures are produced by replacing the status register read after
 * the fixture has started the controller.
 */
#include "board/stm32h735g_dk/octal_flash.h"
#include "support/fake_board_peripherals.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeOctalFlash;
using test_support::FakeRegisters;
using Command = test_support::FakeOctoSpi::Command;

std::vector<std::uint8_t> counting_image(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Since 7 is odd, the low byte takes 256 different values before repeating, and i / 256
        // shifts the pattern on each page, so a chunk read from a wrong offset does not match.
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    return image;
}

class OctalFlashTest : public ::testing::Test {
protected:
    FakeRegisters regs;
    FakeOctalFlash device{regs, counting_image(1000)};
    OctalFlash flash = OctalFlash::start(regs, 200'000'000);
};

TEST_F(OctalFlashTest, StartsSingleLineAtAtMost12MHz) {
    const std::uint32_t prescaler = regs.values[OCTOSPI1 + octospi::DCR2];
    EXPECT_EQ(prescaler, 16u);
    EXPECT_LE(octospi_frequency(200'000'000, prescaler), 12'000'000u);
    // The clock is divided by the prescaler plus one: 200 / 17 is 11.76 MHz, while 200 / 16 is
    // 12.5 MHz and too fast. So 16 is the smallest value allowed.
    EXPECT_GT(octospi_frequency(200'000'000, prescaler - 1), 12'000'000u);
    EXPECT_EQ(regs.values[OCTOSPI1 + octospi::CR] & octospi::CR_EN, octospi::CR_EN);
}

TEST_F(OctalFlashTest, SwitchesToOctalWithTheExactCommandSequence) {
    ASSERT_TRUE(flash.switch_to_octal().is_ok());
    Result<std::uint8_t, BusError> mode = flash.read_configuration_register_2();
    ASSERT_TRUE(mode.is_ok());
    EXPECT_EQ(mode.value(), 1u);

    const std::vector<Command> expected{
        // Write enable: one line, one-byte instruction, nothing else.
        {0x06, 0x0000'0001, 0, std::nullopt, 0, {}},
        // Write configuration register 2 at address 0 with 0x01, all on one line.
        {0x72, 0x0100'3101, 0, 0u, 1, {0x01}},
        // Read it back on eight lines: two-byte instruction, 4-byte address, 5 dummy cycles.
        {0x718E, 0x0400'3414, 5, 0u, 1, {}},
    };
    EXPECT_EQ(device.commands, expected);
}

TEST_F(OctalFlashTest, ReadsInChunksOfAtMost32Bytes) {
    ASSERT_TRUE(flash.switch_to_octal().is_ok());
    // Forgets the commands of the switch, so that the list holds the read alone.
    device.commands.clear();
    std::vector<std::uint8_t> copy(100);
    ASSERT_TRUE(flash.read(200, copy).is_ok());

    const std::vector<std::uint8_t> image = counting_image(1000);
    EXPECT_EQ(copy, std::vector<std::uint8_t>(image.begin() + 200, image.begin() + 300));
    // 100 bytes from 200 split into three full chunks and a last one of 4 bytes, ending at 300.
    const std::pair<std::uint32_t, std::uint32_t> chunks[] = {
        {200, 32}, {232, 32}, {264, 32}, {296, 4}};
    ASSERT_EQ(device.commands.size(), std::size(chunks));
    for (std::size_t i = 0; i < device.commands.size(); ++i) {
        const Command& c = device.commands[i];
        EXPECT_EQ(c.instruction, 0xEC13u);
        EXPECT_EQ(c.ccr, 0x0400'3414u);
        EXPECT_EQ(c.dummy_cycles, 20u);
        EXPECT_EQ(c.address, chunks[i].first) << "chunk " << i;
        EXPECT_EQ(c.length, chunks[i].second) << "chunk " << i;
    }
}

TEST_F(OctalFlashTest, ReadingNothingSendsNothing) {
    ASSERT_TRUE(flash.read(0, {}).is_ok());
    // The empty list also shows that starting the controller sends no command to the device.
    EXPECT_TRUE(device.commands.empty());
}

TEST_F(OctalFlashTest, AReadBeforeTheSwitchGetsNoAnswer) {
    // Still on one line: the device ignores eight-line commands.
    Result<std::uint8_t, BusError> mode = flash.read_configuration_register_2();
    // The transfer completes even though the device stays silent, so an Ok result does not prove
    // the mode; callers have to compare the value with 1.
    ASSERT_TRUE(mode.is_ok());
    EXPECT_NE(mode.value(), 1u);
}

TEST_F(OctalFlashTest, AStuckTransferTimesOut) {
    // With no status flag ever set, the wait must give up by itself instead of hanging.
    regs.read_hooks[OCTOSPI1 + octospi::SR] = [](std::uint32_t) { return 0u; };
    Result<Ok, BusError> enabled = flash.switch_to_octal();
    ASSERT_TRUE(enabled.is_err());
    EXPECT_EQ(enabled.error(), BusError::Timeout);
}

TEST_F(OctalFlashTest, ATransferErrorFailsTheCommand) {
    // An error flag is reported as a bus error, distinct from the timeout above.
    regs.read_hooks[OCTOSPI1 + octospi::SR] = [](std::uint32_t) { return octospi::SR_TEF; };
    Result<Ok, BusError> enabled = flash.switch_to_octal();
    ASSERT_TRUE(enabled.is_err());
    EXPECT_EQ(enabled.error(), BusError::Bus);
}

TEST(OctoSpiPrescaler, NeverExceedsTheWantedFrequency) {
    struct Case {
        std::uint32_t kernel_hz;
        std::uint32_t wanted_hz;
        std::uint32_t prescaler;
    };
    const Case cases[] = {
        {200'000'000, 12'000'000, 16}, // 11.76 MHz
        {200'000'000, 80'000'000, 2},  // 66.7 MHz: 100 MHz would be too fast
        {200'000'000, 100'000'000, 1}, // exact
        {160'000'000, 80'000'000, 1},  // exact
    };
    for (const Case& c : cases) {
        // The divisor is rounded up: 200 / 80 = 2.5 becomes 3, which is prescaler 2.
        EXPECT_EQ(octospi_prescaler(c.kernel_hz, c.wanted_hz), c.prescaler) << c.wanted_hz;
        EXPECT_LE(octospi_frequency(c.kernel_hz, c.prescaler), c.wanted_hz);
    }
}

} // namespace
} // namespace korva::stm32h735g_dk
