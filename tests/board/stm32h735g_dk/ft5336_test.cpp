#include "board/stm32h735g_dk/ft5336.h"
#include "support/fake_board_peripherals.h"

#include <gtest/gtest.h>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeRegisters;
using test_support::FakeTouchBus;

class Ft5336Test : public ::testing::Test {
protected:
    FakeRegisters regs;
    FakeTouchBus device{regs};
    I2cBus bus = I2cBus::start(regs, I2C4, TIMINGR_100_KHZ_AT_100_MHZ);
    Ft5336 touch{bus, FT5336_ADDRESS};
};

TEST_F(Ft5336Test, StartsTheBusWithItsTiming) {
    EXPECT_EQ(regs.values[I2C4 + i2c::TIMINGR], 0x70B0'3839u);
    EXPECT_EQ(regs.values[I2C4 + i2c::CR1], i2c::CR1_PE); // analog filter on, no digital one
    // The timing may only change while the controller is off.
    const auto cr1_writes = regs.writes_to(I2C4 + i2c::CR1);
    ASSERT_EQ(cr1_writes.size(), 2u);
    EXPECT_EQ(cr1_writes[0] & i2c::CR1_PE, 0u);
}

TEST_F(Ft5336Test, CountsTouchPoints) {
    struct Case {
        std::uint8_t status;
        std::uint8_t points;
    };
    // The upper bits of the status are not part of the count; more than five means none.
    const Case cases[] = {{0x00, 0}, {0x01, 1}, {0x05, 5}, {0x06, 0}, {0x0F, 0}, {0xF2, 2}};
    for (const Case& c : cases) {
        device.registers[ft5336::TD_STATUS] = c.status;
        Result<std::uint8_t, BusError> points = touch.detect_touch();
        ASSERT_TRUE(points.is_ok());
        EXPECT_EQ(points.value(), c.points) << "status " << int{c.status};
    }
}

TEST_F(Ft5336Test, ReadsTheFirstPointWithARepeatedStart) {
    // Event flag "contact" and touch id 3 above the coordinates' high nibbles.
    device.registers[0x03] = 0x80 | 0x01; // x = 0x1C2 = 450
    device.registers[0x04] = 0xC2;
    device.registers[0x05] = 0x30 | 0x00; // y = 0x0F0 = 240
    device.registers[0x06] = 0xF0;
    Result<TouchPoint, BusError> point = touch.get_touch();
    ASSERT_TRUE(point.is_ok());
    EXPECT_EQ(point.value(), (TouchPoint{450, 240}));
    // Address 0x38, one byte written without a stop, then four read after a repeated start
    // that ends with an automatic stop.
    EXPECT_EQ(device.control_writes, (std::vector<std::uint32_t>{0x0001'2070, 0x0204'2470}));
}

TEST_F(Ft5336Test, DetectReadsOneByte) {
    ASSERT_TRUE(touch.detect_touch().is_ok());
    EXPECT_EQ(device.control_writes, (std::vector<std::uint32_t>{0x0001'2070, 0x0201'2470}));
}

TEST_F(Ft5336Test, ANackIsAnError) {
    Ft5336 absent{bus, 0x39};
    Result<std::uint8_t, BusError> points = absent.detect_touch();
    ASSERT_TRUE(points.is_err());
    EXPECT_EQ(points.error(), BusError::Nack);
    // The bus is usable again afterwards.
    device.registers[ft5336::TD_STATUS] = 1;
    Result<std::uint8_t, BusError> again = touch.detect_touch();
    ASSERT_TRUE(again.is_ok());
    EXPECT_EQ(again.value(), 1u);
}

TEST_F(Ft5336Test, ABusThatStaysBusyTimesOut) {
    regs.read_hooks[I2C4 + i2c::ISR] = [](std::uint32_t) { return i2c::ISR_BUSY; };
    Result<TouchPoint, BusError> point = touch.get_touch();
    ASSERT_TRUE(point.is_err());
    EXPECT_EQ(point.error(), BusError::Timeout);
}

TEST(I2cTiming, StandardModeAt100kHz) {
    const I2cTiming t = i2c_timing(TIMINGR_100_KHZ_AT_100_MHZ, 100'000'000);
    EXPECT_GE(t.low_ns, 4'700u);
    EXPECT_GE(t.high_ns, 4'000u);
    constexpr std::uint32_t rise_ns = 640;
    constexpr std::uint32_t fall_ns = 20;
    EXPECT_GE(t.setup_ns, rise_ns + 250); // data set-up time
    const std::uint32_t period_ns = t.low_ns + t.high_ns + rise_ns + fall_ns;
    EXPECT_GE(period_ns, 10'000u); // at most 100 kHz
    EXPECT_LE(period_ns, 10'100u); // and not much slower
}

} // namespace
} // namespace korva::stm32h735g_dk
