// PartialRendererCache: the partial renderer's memory of every item it has seen, one slot per
// item in a slot store. An item finds its slot through its CachedRenderingData: the index of
// the slot and the generation of the cache the index belongs to. Clearing the cache starts a
// new generation, so every index an item still carries is recognised as stale without visiting
// the items.
#pragma once

#include "core/base/heap_owner.h"
#include "core/base/slot_store.h"
#include "core/properties/property_tracker.h"
#include "core/rendering/cached_rendering_data.h"
#include "renderers/software/cached_item_bounding_box_and_transform.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace korva {

struct PartialRenderingCachedData {
    CachedItemBoundingBoxAndTransform data;
    // Records what drawing the item read; made when the item is first drawn. Boxed, because a
    // tracker never moves once used.
    std::unique_ptr<PropertyTracker<>> dependency_tracker;
};

class PartialRendererCache {
public:
    // The item's entry; null when it has none in this generation.
    PartialRenderingCachedData* get_entry(const CachedRenderingData& item) {
        if (item.cache_generation != generation_ || item.cache_index > UINT32_MAX ||
            !slots_.contains(static_cast<Slots::Key>(item.cache_index))) {
            return nullptr;
        }
        return &slots_[static_cast<Slots::Key>(item.cache_index)];
    }

    // Gives the item an entry and writes its index and the generation into it.
    PartialRenderingCachedData& insert(CachedRenderingData& item,
                                       PartialRenderingCachedData entry) {
        Slots::Key key{};
        {
            const HeapOwnerScope owner(HeapOwner::RendererCache);
            key = slots_.insert(std::move(entry));
        }
        item.cache_index = key;
        item.cache_generation = generation_;
        return slots_[key];
    }

    // Frees the item's entry, if it has one in this generation.
    void release(CachedRenderingData& item) {
        if (get_entry(item) != nullptr) {
            slots_.remove(static_cast<Slots::Key>(item.cache_index));
            item.cache_index = 0;
        }
    }

    // Forgets every entry; the indices items carry become stale.
    void clear() {
        slots_.clear();
        ++generation_;
    }

    std::uintptr_t generation() const { return generation_; }
    std::size_t size() const { return slots_.size(); }

private:
    using Slots = SlotStore<PartialRenderingCachedData>;

    Slots slots_;
    std::uintptr_t generation_ = 1;
};

} // namespace korva
