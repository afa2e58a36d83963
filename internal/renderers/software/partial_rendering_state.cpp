/*
 * Works out what a frame must redraw from three sources: item changes, areas marked from outside
 * and a forced full refresh. Marks and the areas of destroyed components gather in force_dirty_
 * until the next apply_dirty_region takes them. The component rectangles and item cache serve
 * later comparisons and are dropped together by clear_cache.
 */
#include "renderers/software/partial_rendering_state.h"

#include "renderers/software/root_components.h"

#include <utility>

namespace korva {

DirtyRegion PartialRenderingState::apply_dirty_region(DirtyRegion& dirty_region,
                                                      const WindowInner& window,
                                                      WindowAdapter& window_adapter,
                                                      LogicalSize screen_size,
                                                      const DirtyRegion* previous) {
    for_each_root_component(window, [&](const ItemTreeRc& component, LogicalPoint origin) {
        compute_dirty_regions(component, origin, screen_size, dirty_region, window_adapter);
    });
    {
        auto force_dirty = force_dirty_.borrow_mut();
        // Taking the marks leaves an empty region behind, so each mark is drawn by one frame only.
        dirty_region = dirty_region.union_with(std::exchange(*force_dirty, DirtyRegion()));
    }
    const LogicalRect screen = LogicalRect::from_size(screen_size);
    if (std::exchange(force_screen_refresh_, false)) {
        dirty_region = DirtyRegion(screen);
    }
    // Copied before previous joins: with own changes B and previous A, the frame draws both but
    // returns B, so A is not carried from frame to frame.
    const DirtyRegion own_changes = dirty_region;
    if (previous != nullptr) {
        dirty_region = dirty_region.union_with(*previous);
    }
    dirty_region = dirty_region.intersection(screen);
    return own_changes;
}

void PartialRenderingState::mark_dirty_region(const DirtyRegion& region) {
    auto force_dirty = force_dirty_.borrow_mut();
    *force_dirty = force_dirty->union_with(region);
}

void PartialRenderingState::clear_cache() {
    partial_cache_.borrow_mut()->clear();
    component_rects_.clear();
}

bool PartialRenderingState::free_graphics_resources(ItemTreeRef component, const void* base,
                                                    std::span<const VOffset<ItemVTable>> items) {
    LogicalRect covered;
    // A component with no recorded rectangle marks nothing and gives false, yet its items' cache
    // entries are still released below.
    if (auto entry = component_rects_.find(component.as_ptr()); entry != component_rects_.end()) {
        covered = entry->second;
        component_rects_.erase(entry);
        auto force_dirty = force_dirty_.borrow_mut();
        force_dirty->add_rect(covered);
    }
    auto cache = partial_cache_.borrow_mut();
    for (const VOffset<ItemVTable>& item : items) {
        cache->release(cached_rendering_data(item.apply(base)));
    }
    return !covered.is_empty();
}

} // namespace korva
