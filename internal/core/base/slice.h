// Slice<T>: a non-owning view of an array that outlives it, laid out as two words (the pointer
// to the first element, then the element count) so that generated static data, such as item
// tree node arrays and layout tables, can hand one to the runtime as a plain record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva {

template <typename T>
struct Slice {
    const T* ptr;
    std::uint32_t len;

    static constexpr Slice from_slice(const T* pointer, std::uint32_t length) {
        return {pointer, length};
    }
    constexpr std::span<const T> as_slice() const { return {ptr, len}; }
};

static_assert(offsetof(Slice<std::uint32_t>, ptr) == 0);
static_assert(offsetof(Slice<std::uint32_t>, len) == sizeof(void*));
static_assert(sizeof(void*) != 4 || sizeof(Slice<std::uint32_t>) == 8);

} // namespace korva
