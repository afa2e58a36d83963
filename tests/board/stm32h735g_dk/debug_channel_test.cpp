/*
 * Writes records into the debug ring and reads them back as a debugger would. Each record gains a
 * newline, even an empty one, and the running total in written never wraps here, so it yields both
 * the fill level and the position of the oldest byte.
 */
#include "board/stm32h735g_dk/debug_channel.h"

#include <gtest/gtest.h>
#include <string>

namespace korva::stm32h735g_dk {
namespace {

// What a debugger reconstructs from the ring: the oldest byte sits at written % CAPACITY once
// the ring has wrapped.
std::string read_back(const DebugChannel& channel) {
    if (channel.written <= DebugChannel::CAPACITY) {
        return std::string(channel.text, channel.written);
    }
    const std::size_t oldest = channel.written % DebugChannel::CAPACITY;
    return std::string(channel.text + oldest, DebugChannel::CAPACITY - oldest) +
           std::string(channel.text, oldest);
}

TEST(DebugChannel, OneLinePerRecord) {
    DebugChannel channel{};
    channel.write("first");
    channel.write("");
    channel.write("assertion failed: x");
    EXPECT_EQ(read_back(channel), "first\n\nassertion failed: x\n");
}

TEST(DebugChannel, KeepsTheNewestTextWhenFull) {
    DebugChannel channel{};
    std::string all;
    for (int i = 0; i < 1000; ++i) {
        const std::string record = "record " + std::to_string(i);
        channel.write(record);
        all += record + "\n";
    }
    EXPECT_EQ(channel.written, all.size());
    // The records total 90 + 900 + 9,900 = 10,890 bytes. The subtraction needs at least CAPACITY
    // of them, or it would wrap and substr would throw.
    EXPECT_EQ(read_back(channel), all.substr(all.size() - DebugChannel::CAPACITY));
}

} // namespace
} // namespace korva::stm32h735g_dk
