/*
 * Appends text to a ring whose index stays continuous when written overflows, since 4096 divides
 * 2^32.
 */
#include "board/stm32h735g_dk/debug_channel.h"

namespace korva::stm32h735g_dk {

void DebugChannel::write(std::string_view record) {
    const auto put = [this](char c) {
        text[written % CAPACITY] = c;
        ++written;
    };
    for (char c : record) {
        put(c);
    }
    put('\n');
}

} // namespace korva::stm32h735g_dk
