// The walk of compute_dirty_regions: every item of a component, parents before children, with
// the offsets from the item's parent to the screen as it is now and as it was when the items
// were last drawn, the clip the ancestors impose on the screen, and whether an ancestor that
// changes how its children look (a clip, an opacity) has changed. Each visit of one node's
// children counts the siblings, to notice an item that moved in front of or behind another.
#include "core/items/clip.h"
#include "core/items/opacity.h"
#include "core/platform/window_adapter.h"
#include "renderers/software/partial_rendering_state.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

namespace {

// This renderer reports no transformation support, so no entry it makes carries a transform:
// from any item to the screen is a translation, and the walk keeps only its offset.
struct WalkState {
    LogicalVector offset_to_screen;
    LogicalVector old_offset_to_screen;
    LogicalRect clipped;
    bool must_refresh_children;
};

// The part of rect (in the coordinates that offset maps to the screen) that lies inside clip;
// none when that is nothing, or when rect has no area or no finite origin.
std::optional<LogicalRect> clipped_screen_rect(const LogicalRect& rect, LogicalVector offset,
                                               const LogicalRect& clip) {
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !(rect.size.width > 0) ||
        !(rect.size.height > 0)) {
        return std::nullopt;
    }
    return rect.translate(offset).intersection(clip);
}

// Items whose own properties change how their children look.
bool affects_children_look(ItemRef item) {
    return item.downcast_pin<Clip>() != nullptr || item.downcast_pin<Opacity>() != nullptr;
}

std::uint16_t saturating_increment(std::uint16_t count) {
    return count == UINT16_MAX ? count : static_cast<std::uint16_t>(count + 1);
}

} // namespace

class DirtyRegionWalk {
public:
    DirtyRegionWalk(PartialRenderingState& state, DirtyRegion& dirty_region,
                    WindowAdapter& window_adapter)
        : state_(state)
        , dirty_region_(dirty_region)
        , window_adapter_(window_adapter) {}

    void visit_children(const ItemTreeRc& component, std::intptr_t index,
                        const WalkState& walk_state);

private:
    class SiblingVisitor;

    void mark_dirty_rect(const std::optional<LogicalRect>& rect) {
        if (rect) {
            dirty_region_.add_rect(*rect);
        }
    }
    // Unites the item's screen rectangle into its component's; the root starts it afresh.
    void cover(const ItemTreeRc& component, std::uint32_t index,
               const std::optional<LogicalRect>& screen_rect);
    // Compares the item with its cache entry, marks what changed and updates the entry, and
    // answers the state for its children, none when they are clipped away entirely.
    std::optional<WalkState> visit_item(const ItemTreeRc& component, std::uint32_t index,
                                        ItemRef item, const WalkState& walk_state,
                                        std::uint16_t sibling_index,
                                        std::uint16_t& cached_siblings);

    PartialRenderingState& state_;
    DirtyRegion& dirty_region_;
    WindowAdapter& window_adapter_;
    // The entry of the component seen last: consecutive items mostly share their component.
    // Entries of a std::map stay where they are while others come and go.
    const void* current_component_ = nullptr;
    LogicalRect* current_rect_ = nullptr;
};

// Shown the children of one node; counts them, and those of them with a cache entry.
class DirtyRegionWalk::SiblingVisitor {
public:
    SiblingVisitor(DirtyRegionWalk& walk, const WalkState& walk_state)
        : walk_(walk)
        , walk_state_(walk_state) {}

    VisitChildrenResult visit_item(const ItemTreeRc& component, std::uint32_t index, ItemRef item) {
        const std::uint16_t sibling_index = siblings_;
        siblings_ = saturating_increment(siblings_);
        if (const std::optional<WalkState> children = walk_.visit_item(
                component, index, item, walk_state_, sibling_index, cached_siblings_)) {
            walk_.visit_children(component, index, *children);
        }
        return VisitChildrenResult::CONTINUE;
    }

private:
    DirtyRegionWalk& walk_;
    const WalkState& walk_state_;
    std::uint16_t siblings_ = 0;
    std::uint16_t cached_siblings_ = 0;
};

void DirtyRegionWalk::visit_children(const ItemTreeRc& component, std::intptr_t index,
                                     const WalkState& walk_state) {
    SiblingVisitor visitor(*this, walk_state);
    component.vtable()->visit_children_item(component.borrow(), index, TraversalOrder::Forward,
                                            ItemVisitorRefMut::of(visitor));
}

void DirtyRegionWalk::cover(const ItemTreeRc& component, std::uint32_t index,
                            const std::optional<LogicalRect>& screen_rect) {
    const void* address = component.borrow().as_ptr();
    if (address != current_component_ || index == 0) {
        current_component_ = address;
        current_rect_ = &state_.component_rects_[address];
    }
    if (index == 0) {
        *current_rect_ = screen_rect.value_or(LogicalRect{});
    } else if (screen_rect) {
        // A screen rectangle is never empty; the component's may still be.
        LogicalRect& covered = *current_rect_;
        covered = covered.is_empty()
                      ? *screen_rect
                      : LogicalRect::from_box({covered.min().min(screen_rect->min()),
                                               covered.max().max(screen_rect->max())});
    }
}

std::optional<WalkState> DirtyRegionWalk::visit_item(const ItemTreeRc& component,
                                                     std::uint32_t index, ItemRef item,
                                                     const WalkState& walk_state,
                                                     std::uint16_t sibling_index,
                                                     std::uint16_t& cached_siblings) {
    const ItemRc item_rc(component, index);
    // Read with tracking: a moved item asks for a redraw.
    const LogicalRect geometry = component.vtable()->item_geometry(component.borrow(), index);
    CachedItemBoundingBoxAndTransform now =
        CachedItemBoundingBoxAndTransform::of_item(item_rc, geometry, window_adapter_, false);
    now.set_sibling_index(sibling_index);
    const std::optional<LogicalRect> screen_rect =
        clipped_screen_rect(now.rect(), walk_state.offset_to_screen, walk_state.clipped);
    cover(component, index, screen_rect);

    const bool clips = now.kind() == CachedItemBoundingBoxAndTransform::Kind::ClipItem;
    // The children's state, built up below.
    const LogicalVector offset_to_screen = now.translation() + walk_state.offset_to_screen;
    LogicalVector old_offset_to_screen = offset_to_screen;
    bool must_refresh_children = walk_state.must_refresh_children;
    // The clip item's geometry on the screen, as it was and as it is: the children are cut to
    // both, so that what they covered before is found too.
    LogicalRect children_clip =
        clips ? now.rect().translate(walk_state.offset_to_screen) : LogicalRect{};

    CachedRenderingData& rendering_data = cached_rendering_data(item);
    auto cache = state_.partial_cache_.borrow_mut();
    PartialRenderingCachedData* entry = cache->get_entry(rendering_data);
    // A clip that has just started clipping: its children were last drawn uncut, so their old
    // places are found outside it too.
    const bool starts_clipping =
        clips && entry != nullptr &&
        entry->data.kind() != CachedItemBoundingBoxAndTransform::Kind::ClipItem;
    if (entry == nullptr) {
        cache->insert(rendering_data, PartialRenderingCachedData{std::move(now), nullptr});
        mark_dirty_rect(screen_rect);
    } else {
        const std::uint16_t cached_before = cached_siblings;
        cached_siblings = saturating_increment(cached_siblings);
        const bool changed_properties =
            entry->dependency_tracker && entry->dependency_tracker->is_dirty();
        const bool moved_in_z =
            entry->data.sibling_index() != cached_before || sibling_index == UINT16_MAX;
        entry->data.set_sibling_index(sibling_index);
        const bool same_geometry = entry->data.same_geometry(now);
        const bool offsets_equal = walk_state.offset_to_screen == walk_state.old_offset_to_screen;
        if (same_geometry && !moved_in_z && !walk_state.must_refresh_children &&
            !changed_properties && offsets_equal) {
            // Unchanged: a later change of what its drawing read asks for a redraw.
            if (entry->dependency_tracker) {
                entry->dependency_tracker->register_as_dependency_to_current_binding();
            }
        } else {
            if (moved_in_z) {
                // Everything inside it now stacks differently against its old neighbours,
                // also where it reaches out of the item.
                must_refresh_children = true;
            }
            if (affects_children_look(item) && (!same_geometry || changed_properties)) {
                must_refresh_children = true;
                // Drawing the item again records its dependencies afresh.
                if (changed_properties) {
                    entry->dependency_tracker.reset();
                }
            }
            const std::optional<LogicalRect> old_rect = clipped_screen_rect(
                entry->data.rect(), walk_state.old_offset_to_screen, walk_state.clipped);
            old_offset_to_screen = entry->data.translation() + walk_state.old_offset_to_screen;
            if (clips) {
                children_clip = children_clip.union_with(
                    entry->data.rect().translate(walk_state.old_offset_to_screen));
            }
            if (!same_geometry || moved_in_z || walk_state.must_refresh_children ||
                !offsets_equal) {
                mark_dirty_rect(old_rect);
                mark_dirty_rect(screen_rect);
            } else {
                // Only what the item draws changed, in the same place.
                mark_dirty_rect(screen_rect);
            }
            if (!same_geometry) {
                entry->data = std::move(now);
            }
        }
    }

    LogicalRect clipped = walk_state.clipped;
    if (clips && !starts_clipping) {
        const std::optional<LogicalRect> inside = children_clip.intersection(walk_state.clipped);
        if (!inside) {
            return std::nullopt;
        }
        clipped = *inside;
    }
    return WalkState{offset_to_screen, old_offset_to_screen, clipped, must_refresh_children};
}

void PartialRenderingState::compute_dirty_regions(const ItemTreeRc& component, LogicalPoint origin,
                                                  LogicalSize screen_size,
                                                  DirtyRegion& dirty_region,
                                                  WindowAdapter& window_adapter) {
    const LogicalVector at_origin = origin.to_vector();
    const WalkState root{at_origin, at_origin, LogicalRect::from_size(screen_size), false};
    DirtyRegionWalk(*this, dirty_region, window_adapter).visit_children(component, -1, root);
}

} // namespace korva
