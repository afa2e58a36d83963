/*
 * Tests visibility by comparing an item's clip with its geometry, both in window coordinates, and
 * walks outwards through the ancestors where the item alone does not settle the question. Each
 * walk goes through parent_of and so ends at a popup: nothing around the popup is consulted or
 * scrolled. No result is kept between calls, so each answer reflects the tree as it stands.
 */
#include "core/items/item_visibility.h"

#include "core/items/flickable.h"
#include "core/items/item_geometry.h"

namespace korva {
namespace {

std::optional<ItemRc> parent_of(const ItemRc& item) {
    return item.parent_item(ParentItemTraversalMode::StopAtPopups);
}

// Comparisons are inclusive: a clip ending at x = 100 shows a geometry starting at 100 but not one
// starting at 101.
bool shows(const LogicalRect& clip, const LogicalRect& geometry) {
    return !clip.is_empty() && geometry.min_x() <= clip.max_x() &&
           geometry.min_y() <= clip.max_y() && clip.min_x() <= geometry.max_x() &&
           clip.min_y() <= geometry.max_y();
}

bool clips_children(const ItemRc& item) {
    const ItemRef self = item.borrow();
    return self.vtable()->clips_children(self);
}

} // namespace

bool is_visible(const ItemRc& item) {
    const ClipRectAndGeometry placed = absolute_clip_rect_and_geometry(item);
    return shows(placed.clip, placed.geometry);
}

bool is_visible_or_clipped_by_flickable(const ItemRc& item) {
    if (is_visible(item)) {
        return true;
    }
    const LogicalRect geometry = absolute_clip_rect_and_geometry(item).geometry;
    // The innermost clipping ancestor that hides the item.
    std::optional<ItemRc> ancestor = parent_of(item);
    while (ancestor) {
        if (clips_children(*ancestor)) {
            const ClipRectAndGeometry placed = absolute_clip_rect_and_geometry(*ancestor);
            // The ancestor's clip covers only what lies around it, so its own rectangle has to be
            // cut in here to get what it lets its children show.
            const LogicalRect shown =
                placed.geometry.intersection(placed.clip).value_or(LogicalRect{});
            // Leaving the loop here keeps ancestor at the clipper that hides the item; running out
            // of parents leaves it empty.
            if (!shows(shown, geometry)) {
                break;
            }
        }
        ancestor = parent_of(*ancestor);
    }
    // A flickable can scroll the item back, so the answer becomes that of the flickable itself,
    // which may sit in another one. With a different clipper innermost, the item counts as hidden.
    if (ancestor && ancestor->borrow().downcast_pin<Flickable>() != nullptr) {
        return is_visible_or_clipped_by_flickable(*ancestor);
    }
    return false;
}

SharedVector<VWeakMapped<ItemTreeVTable, Clip>> visibility_clips(const ItemRc& item) {
    SharedVector<VWeakMapped<ItemTreeVTable, Clip>> clips;
    for (std::optional<ItemRc> current = item; current; current = parent_of(*current)) {
        if (std::optional<VRcMapped<ItemTreeVTable, Clip>> clip = current->downcast<Clip>()) {
            if ((*clip)->is_visibility_clip.get()) {
                // Weak references keep the returned list from holding the components alive.
                clips.push(clip->downgrade());
            }
        }
    }
    return clips;
}

void try_scroll_into_visible(const ItemRc& item) {
    for (std::optional<ItemRc> ancestor = parent_of(item); ancestor;
         ancestor = parent_of(*ancestor)) {
        std::optional<VRcMapped<ItemTreeVTable, Flickable>> flickable =
            ancestor->downcast<Flickable>();
        if (!flickable) {
            continue;
        }
        // Positions are worked out again for each flickable, so a change made by revealing in an
        // inner one is seen by the next one out.
        const LogicalRect g = item.geometry();
        const float cx = (*flickable)->content_x.get().get();
        const float cy = (*flickable)->content_y.get().get();
        // Taking the content offset away undoes the current scroll: min_x 30 with content_x -100
        // gives 130 before mapping.
        const LogicalPoint first =
            map_to_ancestor(item, LogicalPoint{g.min_x() - cx, g.min_y() - cy}, *ancestor);
        const LogicalPoint second =
            map_to_ancestor(item, LogicalPoint{g.max_x() - cx, g.max_y() - cy}, *ancestor);
        (*flickable)->reveal_points(*ancestor, first, second);
    }
}

} // namespace korva
