#include "board/stm32h735g_dk/ft5336.h"

#include <array>

namespace korva::stm32h735g_dk {

Result<std::uint8_t, BusError> Ft5336::detect_touch() {
    std::uint8_t status = 0;
    if (Result<Ok, BusError> read = bus_.write_read(address_, ft5336::TD_STATUS, {&status, 1});
        read.is_err()) {
        return Err(read.error());
    }
    const auto points = static_cast<std::uint8_t>(status & 0x0F);
    return points > ft5336::MAX_POINTS ? std::uint8_t{0} : points;
}

Result<TouchPoint, BusError> Ft5336::get_touch() {
    std::array<std::uint8_t, 4> bytes{};
    if (Result<Ok, BusError> read = bus_.write_read(address_, ft5336::P1_XH, bytes);
        read.is_err()) {
        return Err(read.error());
    }
    // The high bytes carry the event flag and the touch id above the coordinate's top four bits.
    return TouchPoint{
        static_cast<std::uint16_t>((bytes[0] & 0x0F) << 8 | bytes[1]),
        static_cast<std::uint16_t>((bytes[2] & 0x0F) << 8 | bytes[3]),
    };
}

} // namespace korva::stm32h735g_dk
