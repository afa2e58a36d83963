// Duration: a span of time as the platform reports it, whole seconds and nanoseconds. Timers
// and the clock work in whole milliseconds; the conversion truncates the sub-millisecond part,
// and a span longer than the millisecond count can hold ends at its last millisecond.
#pragma once

#include <compare>
#include <cstdint>

namespace korva {

struct Duration {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0; // below one second

    static constexpr Duration from_millis(std::uint64_t millis) {
        return Duration{millis / 1000, static_cast<std::uint32_t>(millis % 1000) * 1'000'000u};
    }

    constexpr std::uint64_t as_millis() const {
        constexpr std::uint64_t last = UINT64_MAX;
        const std::uint64_t part = nanoseconds / 1'000'000;
        if (seconds > (last - part) / 1000) {
            return last;
        }
        return seconds * 1000 + part;
    }

    friend constexpr bool operator==(const Duration&, const Duration&) = default;
    friend constexpr auto operator<=>(const Duration&, const Duration&) = default;
};

} // namespace korva
