// Backend storage: an image held by a renderer or platform in a form of its own, reached
// through a counted handle and the OpaqueImageVTable interface table (destruction, size, cache
// key). Nothing on the device creates one; the software renderer only asks for size and key.
#pragma once

#include "core/base/memory_layout.h"
#include "core/base/vrc.h"
#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/graphics/image_cache_key.h"

#include <cstdint>
#include <optional>

namespace korva {

struct OpaqueImageVTable {
    Layout (*drop_in_place)(VRefMut<OpaqueImageVTable> self);
    void (*dealloc)(const OpaqueImageVTable* vtable, std::uint8_t* block, Layout layout);
    PhysicalSizeU32 (*size)(VRef<OpaqueImageVTable> self);
    std::optional<ImageCacheKey> (*cache_key)(VRef<OpaqueImageVTable> self);

    // T provides size() and cache_key().
    template <typename T>
    static constexpr OpaqueImageVTable make() {
        return {
            &vrc_drop_in_place<OpaqueImageVTable, T>,
            &vrc_dealloc<OpaqueImageVTable>,
            [](VRef<OpaqueImageVTable> self) {
                return static_cast<const T*>(self.as_ptr())->size();
            },
            [](VRef<OpaqueImageVTable> self) {
                return static_cast<const T*>(self.as_ptr())->cache_key();
            },
        };
    }
};

using OpaqueImage = VRc<OpaqueImageVTable>;

} // namespace korva
