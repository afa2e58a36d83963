/*
 * Runs the whole board bring-up on the host, with fake registers, a fake flash and a fake touch
 * controller in place of the hardware. Most checks read the ordered log of register writes, since
 * the order of the steps matters as much as their values. Once the board is up, its hardware
 * interface is exercised call by call. The death tests then show that wrong use, misplaced memory
 * or a failing flash ends the program with a particular message.
 */
#include "board/cortex_m7/core_peripherals.h"
#include "board/stm32h735g_dk/counter.h"
#include "board/stm32h735g_dk/discovery_board.h"
#include "board/stm32h735g_dk/gpio.h"
#include "board/stm32h735g_dk/hyperram.h"
#include "board/stm32h735g_dk/ltdc.h"
#include "support/fake_board_peripherals.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeOctalFlash;
using test_support::FakeRegisters;
using test_support::FakeTouchBus;

// The frame buffers are only ever passed to the display controller by address during
// bring-up, so their spans can name the board's addresses on the host too.
std::span<Rgb565Pixel> at_board_address(std::uint32_t address) {
    return {reinterpret_cast<Rgb565Pixel*>(std::uintptr_t{address}), FRAME_BUFFER_PIXELS};
}

// Mixing the index's high byte into the low one makes neighbouring 256-byte blocks differ: byte 0
// is 0, byte 256 is 1. A copy that repeated or swapped blocks would not compare equal.
std::vector<std::uint8_t> asset_image() {
    std::vector<std::uint8_t> image(1000);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    }
    return image;
}

// Members are built in the order they are declared, and the later ones use the earlier: the fakes
// take the registers, the memory description takes the buffers, and the board takes all of these.
// Moving one up could hand out an object that does not exist yet.
class DiscoveryBoardTest : public ::testing::Test {
protected:
    // This body runs after the members are built, the board among them, so the clock model is in
    // place for bring-up but not for the board's constructor.
    DiscoveryBoardTest() { test_support::model_core_and_clocks(regs); }

    FakeRegisters regs;
    FakeOctalFlash flash{regs, asset_image()};
    FakeTouchBus touch{regs};
    DebugChannel debug{};
    std::vector<std::byte> heap = std::vector<std::byte>(4096);
    // Ten bytes shorter than the flash image, so the copy has to take its length from the
    // destination.
    std::vector<std::uint8_t> assets = std::vector<std::uint8_t>(asset_image().size() - 10);
    // The second frame buffer follows the first directly: 480 * 272 pixels of 2 bytes are 0x3FC00
    // bytes.
    BoardMemory memory{heap, at_board_address(0x7000'0000), at_board_address(0x7003'FC00), assets};
    std::unique_ptr<DiscoveryBoard> board = std::make_unique<DiscoveryBoard>(regs, debug, memory);
};

TEST_F(DiscoveryBoardTest, BringUpCopiesTheAssetImageOutOfTheFlash) {
    board->bring_up();
    const std::vector<std::uint8_t> image = asset_image();
    EXPECT_EQ(assets, std::vector<std::uint8_t>(image.begin(), image.begin() + assets.size()));
    EXPECT_EQ(flash.configuration_register_2, 1u);
}

TEST_F(DiscoveryBoardTest, BringUpRunsInItsOrder) {
    board->bring_up();
    struct Step {
        const char* name;
        std::uint32_t begin;
        std::uint32_t end;
    };
    // Each step is recognised by the first write into its register range. Only these first writes
    // are put in order; a step may write to its range again later.
    const Step steps[] = {
        {"power and clocks", pwr::BASE, pwr::BASE + 0x400},
        {"delay", cortex_m7::systick::CSR, cortex_m7::systick::CVR + 4},
        {"caches", cortex_m7::scb::ICIALLU, cortex_m7::scb::ICIALLU + 4},
        {"cycle counter", cortex_m7::dwt::DEMCR, cortex_m7::dwt::DEMCR + 4},
        {"pins", port_base(Port::A), port_base(Port::K) + 0x400},
        {"HyperRAM", OCTOSPI2, OCTOSPI2 + 0x400},
        {"flash", OCTOSPI1, OCTOSPI1 + 0x400},
        {"display", LTDC, LTDC + 0x200},
        {"counter", TIM2, TIM2 + 0x400},
        {"touch bus", I2C4, I2C4 + 0x400},
    };
    std::size_t previous = 0;
    for (const Step& step : steps) {
        const std::optional<std::size_t> first = regs.first_write_between(step.begin, step.end);
        // A step that wrote nothing stops the test here, before the empty optional is read.
        ASSERT_TRUE(first) << step.name;
        EXPECT_GE(*first, previous) << step.name;
        previous = *first;
    }
}

TEST_F(DiscoveryBoardTest, PanelLinesGoHighOnlyAfterTheDisplayControllerStarted) {
    board->bring_up();
    // In a BSRR write, bits 0 to 15 drive the pin of that number high and bits 16 to 31 drive pin
    // n - 16 low. So bit 29 takes PE13 low, while bit 10 takes PD10 high.
    const std::uint32_t d_bsrr = port_base(Port::D) + gpio::BSRR;
    const std::uint32_t g_bsrr = port_base(Port::G) + gpio::BSRR;
    const std::uint32_t e_bsrr = port_base(Port::E) + gpio::BSRR;
    std::size_t display_start = 0;
    // The loop runs to the end on purpose: the last reload request in the log marks the start of
    // the display.
    for (std::size_t i = 0; i < regs.writes.size(); ++i) {
        if (regs.writes[i].address == ltdc::SRCR) {
            display_start = i;
        }
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> before;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> after;
    for (std::size_t i = 0; i < regs.writes.size(); ++i) {
        const FakeRegisters::Write& w = regs.writes[i];
        if (w.address == d_bsrr || w.address == g_bsrr || w.address == e_bsrr) {
            (i < display_start ? before : after).emplace_back(w.address, w.value);
        }
    }
    using P = std::pair<std::uint32_t, std::uint32_t>;
    // Low: PE13, PD10, PG15; then PE13 low, PD10 high, PG15 high.
    EXPECT_EQ(before, (std::vector<P>{{e_bsrr, bit(29)}, {d_bsrr, bit(26)}, {g_bsrr, bit(31)}}));
    EXPECT_EQ(after, (std::vector<P>{{e_bsrr, bit(29)}, {d_bsrr, bit(10)}, {g_bsrr, bit(15)}}));
    EXPECT_EQ(regs.values[ltdc::L1CFBAR], 0x7000'0000u); // FB1 is shown first
}

TEST_F(DiscoveryBoardTest, AnswersTheHardwareInterfaceOnceUp) {
    board->bring_up();
    BoardHardware& hardware = *board;

    EXPECT_EQ(hardware.heap_block().data(), heap.data());
    EXPECT_EQ(hardware.frame_buffer(FrameBuffer::Second).data(), memory.fb2.data());

    hardware.show_at_vertical_blanking(hardware.frame_buffer(FrameBuffer::Second));
    EXPECT_EQ(regs.values[ltdc::L1CFBAR], 0x7003'FC00u);
    EXPECT_TRUE(hardware.reload_pending());
    // The controller clears the request itself at the blanking; here the test has to do it.
    regs.values[ltdc::SRCR] = 0;
    EXPECT_FALSE(hardware.reload_pending());

    // One touch is reported, with each coordinate as a high and a low byte: 0x00 and 100 give 100,
    // 0x01 and 0x2C give 256 + 44 = 300.
    touch.registers[0x02] = 1;
    touch.registers[0x03] = 0x00;
    touch.registers[0x04] = 100;
    touch.registers[0x05] = 0x01;
    touch.registers[0x06] = 0x2C;
    ASSERT_TRUE(hardware.detect_touch().is_ok());
    EXPECT_EQ(hardware.detect_touch().value(), 1u);
    EXPECT_EQ(hardware.get_touch().value(), (TouchPoint{100, 300}));

    regs.values[tim::CNT] = 12'345;
    EXPECT_EQ(hardware.counter_ticks(), 12'345u);

    // Drops the writes of bring-up, so that only the three 32-byte lines of these 96 bytes are
    // counted.
    regs.writes.clear();
    hardware.clean_data_cache(reinterpret_cast<const void*>(std::uintptr_t{0x7000'0000}), 96);
    EXPECT_EQ(regs.writes_to(cortex_m7::scb::DCCMVAC).size(), 3u);

    hardware.write_debug_record("hello");
    // The written length bounds the text, and the record has gained a newline.
    EXPECT_EQ(std::string_view(debug.text, debug.written), "hello\n");
}

using DiscoveryBoardDeathTest = DiscoveryBoardTest;

TEST_F(DiscoveryBoardDeathTest, BringingUpTwiceIsFatal) {
    board->bring_up();
    // The first bring-up runs in the test itself; only the second one runs in the child process
    // that is expected to die.
    EXPECT_DEATH(board->bring_up(), "called `Option::unwrap\\(\\)` on a `None` value");
}

TEST_F(DiscoveryBoardDeathTest, TouchBeforeBringUpIsFatal) {
    EXPECT_DEATH(static_cast<void>(board->detect_touch()),
                 "called `Option::unwrap\\(\\)` on a `None` value");
}

TEST_F(DiscoveryBoardDeathTest, AFrameBufferOutsideTheExternalRamIsFatal) {
    std::vector<Rgb565Pixel> host_buffer(FRAME_BUFFER_PIXELS);
    memory.fb2 = host_buffer;
    // The fixture's board was already built when the buffer was swapped, so the changed memory
    // needs a board of its own. Constructing it must succeed, as the placement is checked only in
    // bring-up.
    DiscoveryBoard misplaced(regs, debug, memory);
    EXPECT_DEATH(misplaced.bring_up(),
                 "assertion failed: inside_external_ram\\(memory_.fb2, external_ram\\)");
}

TEST_F(DiscoveryBoardDeathTest, AFlashThatStaysSingleLineIsFatal) {
    // The device ignores the configuration write, so the read-back in octal mode fails.
    regs.write8_hooks.erase(OCTOSPI1 + octospi::DR);
    // Writes still complete, so bring-up does not stall on them, but the fake flash behind the old
    // hook no longer sees them and its configuration stays as it was.
    regs.write8_hooks[OCTOSPI1 + octospi::DR] = [this](std::uint8_t) {
        regs.values[OCTOSPI1 + octospi::SR] = octospi::SR_TCF;
    };
    regs.read_hooks[OCTOSPI1 + octospi::SR] = [](std::uint32_t) {
        return octospi::SR_TCF | 1u << 8;
    };
    EXPECT_DEATH(board->bring_up(), "assertion failed: flash.read_configuration_register_2");
}

TEST_F(DiscoveryBoardDeathTest, AFailedFlashCommandIsFatal) {
    // Every status read reports a transfer error, so the first flash command that checks it
    // returns an error, which bring-up unwraps.
    regs.read_hooks[OCTOSPI1 + octospi::SR] = [](std::uint32_t) { return octospi::SR_TEF; };
    EXPECT_DEATH(board->bring_up(), "called `Result::unwrap\\(\\)` on an `Err` value");
}

} // namespace
} // namespace korva::stm32h735g_dk
