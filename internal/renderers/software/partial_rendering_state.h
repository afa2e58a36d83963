// PartialRenderingState: what the software renderer keeps between frames to draw only what
// changed. Every item's geometry from the frame that last drew it is cached, with a property
// tracker that records what drawing the item read; each frame compares the cached geometry with
// the current one and asks the trackers whether anything they read has changed, and collects the
// areas that differ in a dirty region of at most three boxes. An item that did not change costs
// one comparison.
//
// Besides the items' own changes, a frame draws what was marked dirty from outside (a popup
// that moved, a component that was destroyed) and, when asked, the whole screen.
#pragma once

#include "core/base/checked_cell.h"
#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/item_vtable.h"
#include "core/rendering/dirty_region.h"
#include "renderers/software/partial_renderer_cache.h"

#include <map>
#include <span>

namespace korva {

class WindowAdapter;
class WindowInner;

class PartialRenderingState {
public:
    PartialRenderingState() = default;
    PartialRenderingState(const PartialRenderingState&) = delete;
    PartialRenderingState& operator=(const PartialRenderingState&) = delete;

    // The region a frame draws, in dirty_region (which starts empty): what changed in the
    // window's root components, what was marked dirty, or the whole screen when a refresh was
    // forced, united with previous when given, and cut to the screen. Returns this frame's own
    // part, before previous was added: what the next frame of swapped buffers must draw again.
    DirtyRegion apply_dirty_region(DirtyRegion& dirty_region, const WindowInner& window,
                                   WindowAdapter& window_adapter, LogicalSize screen_size,
                                   const DirtyRegion* previous);

    // Adds to dirty_region the screen areas of the component's items (its root at origin) that
    // changed since they were last drawn, caching their geometry as it is now. The geometry
    // reads are recorded by the evaluation in progress; so are the trackers of the items that did
    // not change, so that a later change of what they read asks for a redraw.
    void compute_dirty_regions(const ItemTreeRc& component, LogicalPoint origin,
                               LogicalSize screen_size, DirtyRegion& dirty_region,
                               WindowAdapter& window_adapter);

    // The region is drawn in the next frame, whatever else changed.
    void mark_dirty_region(const DirtyRegion& region);
    // The next frame draws the whole screen.
    void force_screen_refresh() { force_screen_refresh_ = true; }
    // Forgets every item: the next frame sees each as new.
    void clear_cache();
    // The component is being destroyed: the area it covered is drawn in the next frame and the
    // cache entries of its items (base is its address, items its item array) are freed. Answers
    // whether the component covered anything.
    bool free_graphics_resources(ItemTreeRef component, const void* base,
                                 std::span<const VOffset<ItemVTable>> items);

    CheckedCell<PartialRendererCache>& partial_cache() { return partial_cache_; }
    // Per component, by address: the union of the screen rectangles its items covered when the
    // dirty regions were last computed.
    const std::map<const void*, LogicalRect>& component_rects() const { return component_rects_; }

private:
    friend class DirtyRegionWalk;

    CheckedCell<PartialRendererCache> partial_cache_;
    std::map<const void*, LogicalRect> component_rects_;
    CheckedCell<DirtyRegion> force_dirty_;
    bool force_screen_refresh_ = false;
};

} // namespace korva
