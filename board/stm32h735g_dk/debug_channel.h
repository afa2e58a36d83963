// The board's debug channel: a ring of text in internal RAM that a debugger reads while the
// board runs or after it halted. Records are separated by newlines; when the ring is full the
// newest text overwrites the oldest. written counts every byte ever written, so a reader knows
// where the ring ends and whether it wrapped (text[written % CAPACITY] is the oldest byte then).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korva::stm32h735g_dk {

struct DebugChannel {
    static constexpr std::size_t CAPACITY = 4096;

    // Appends the record and its newline.
    void write(std::string_view record);

    char text[CAPACITY];
    std::uint32_t written;
};

} // namespace korva::stm32h735g_dk
