// CachedRenderingData: the slot that every item carries for the partial renderer, which keeps
// the index of the item's entry in its geometry cache there, with the cache generation that
// the index belongs to. Two machine words; the item itself never reads them.
#pragma once

#include <cstdint>

namespace korva {

struct CachedRenderingData {
    std::uintptr_t cache_index = 0;
    std::uintptr_t cache_generation = 0;
};

static_assert(sizeof(CachedRenderingData) == 2 * sizeof(void*));

} // namespace korva
