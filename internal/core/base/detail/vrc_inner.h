// The heap block behind a counted handle: a header (table, counts, data offset) followed by the
// data. Only the handles in core/vrc.h touch it.
#pragma once

#include "core/base/memory_layout.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace korva::detail {

template <typename VTable>
struct VRcInner {
    const VTable* vtable;
    // Number of strong handles.
    std::atomic<std::uint32_t> strong_ref;
    // Number of weak handles, plus one held by all strong handles together.
    std::atomic<std::uint32_t> weak_ref;
    std::uint16_t data_offset;

    std::uint8_t* block() { return reinterpret_cast<std::uint8_t*>(this); }
    void* data() { return block() + data_offset; }
};

// The header has the same layout whatever the table kind.
struct VRcHeaderShape {
    const void* vtable;
    std::atomic<std::uint32_t> strong_ref;
    std::atomic<std::uint32_t> weak_ref;
    std::uint16_t data_offset;
};

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(offsetof(VRcHeaderShape, strong_ref) == sizeof(void*));
static_assert(offsetof(VRcHeaderShape, weak_ref) == sizeof(void*) + 4);
static_assert(offsetof(VRcHeaderShape, data_offset) == sizeof(void*) + 8);
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(VRcHeaderShape) == 16 && alignof(VRcHeaderShape) == 4);
#endif

// 16 bytes on the 32-bit target; 24 on a 64-bit host, whose table pointer takes 8.
inline constexpr std::uint32_t vrc_header_size = sizeof(VRcHeaderShape);
inline constexpr std::uint32_t vrc_header_align = alignof(VRcHeaderShape);

constexpr std::uint64_t round_up(std::uint64_t value, std::uint64_t align) {
    return (value + align - 1) & ~(align - 1);
}

constexpr std::uint32_t vrc_data_offset(std::uint32_t data_align) {
    return static_cast<std::uint32_t>(round_up(vrc_header_size, data_align));
}

// The layout of the whole block for data of the given layout, or none when it is invalid or
// does not fit. Once the data is destroyed while weak handles remain, the block's own layout is
// kept at the start of the data area, so that area is never smaller than a Layout.
constexpr std::optional<Layout> vrc_block_layout(Layout data) {
    if (!data.is_valid() || data.align > UINT16_MAX / 2 + 1) {
        return std::nullopt;
    }
    const std::uint64_t align = data.align > vrc_header_align ? data.align : vrc_header_align;
    const std::uint64_t data_area = data.size > sizeof(Layout) ? data.size : sizeof(Layout);
    const std::uint64_t size = round_up(vrc_data_offset(data.align) + data_area, align);
    const Layout block{static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(align)};
    if (size > UINT32_MAX || !block.is_valid()) {
        return std::nullopt;
    }
    return block;
}

#if UINTPTR_MAX == 0xFFFFFFFFu
// One byte of data still leaves room for the stored layout: 16 + 8, not 16 + 1 rounded to 20.
static_assert(vrc_block_layout(Layout{1, 1}) == Layout{24, 4});
static_assert(vrc_block_layout(Layout{24, 8}) == Layout{40, 8});
#endif

} // namespace korva::detail
