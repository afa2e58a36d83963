// Layout: the size and alignment of a block of memory, as the destruction entries of an
// interface table report it and as a counted block is freed with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

struct Layout {
    std::uint32_t size = 0;
    std::uint32_t align = 1;

    template <typename T>
    static constexpr Layout of() {
        return Layout{static_cast<std::uint32_t>(sizeof(T)),
                      static_cast<std::uint32_t>(alignof(T))};
    }

    // A power-of-two alignment, and a size that stays addressable when rounded up to it.
    constexpr bool is_valid() const {
        const bool power_of_two = align != 0 && (align & (align - 1)) == 0;
        return power_of_two && std::uint64_t{size} <= (std::uint64_t{1} << 31) - align;
    }

    constexpr bool operator==(const Layout&) const = default;
};

static_assert(sizeof(Layout) == 8 && alignof(Layout) == 4);

} // namespace korva
