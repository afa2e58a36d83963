// ItemVTable: the interface table of a built-in item type, and ItemRef, the reference to an
// item inside its component (the item's table with its address). The item tree reaches items
// only through it: `init` when a component's tree is registered, `deinit` when it leaves its
// window, and the offset of the item's CachedRenderingData for the renderer.
//
// The entries are in table order; the behaviour entries that follow them (layout, input,
// focus, keys, rendering, bounding rectangle, clipping) come with the items that answer them.
#pragma once

#include "core/cached_rendering_data.h"
#include "core/vref.h"

#include <cstddef>

namespace korva {

class ItemRc;
class WindowAdapter;

struct ItemVTable {
    void (*init)(VRef<ItemVTable> self, const ItemRc& self_rc);
    void (*deinit)(VRef<ItemVTable> self, WindowAdapter& window_adapter);
    std::size_t cached_rendering_data_offset;

    // An item type T is a standard-layout record with a `cached_rendering_data` field; it may
    // define `init(const ItemRc&)` and `deinit(WindowAdapter&)`, which default to nothing.
    // Items are pinned inside their component and mutated through shared references, as
    // properties are.
    template <typename T>
    static constexpr ItemVTable make() {
        return ItemVTable{
            [](VRef<ItemVTable> self, const ItemRc& self_rc) {
                if constexpr (requires(T & item) { item.init(self_rc); }) {
                    mutable_item<T>(self).init(self_rc);
                }
            },
            [](VRef<ItemVTable> self, WindowAdapter& window_adapter) {
                if constexpr (requires(T & item) { item.deinit(window_adapter); }) {
                    mutable_item<T>(self).deinit(window_adapter);
                }
            },
            offsetof(T, cached_rendering_data),
        };
    }

    template <typename T>
    static T& mutable_item(VRef<ItemVTable> self) {
        return *const_cast<T*>(static_cast<const T*>(self.as_ptr()));
    }
};

using ItemRef = VRef<ItemVTable>;

// The rendering cache slot of any item.
inline CachedRenderingData& cached_rendering_data(ItemRef item) {
    auto* base = const_cast<std::byte*>(static_cast<const std::byte*>(item.as_ptr()));
    return *static_cast<CachedRenderingData*>(
        static_cast<void*>(base + item.vtable()->cached_rendering_data_offset));
}

} // namespace korva
