/*
 * Passes drawing on to the actual renderer while recording, per item, which properties the drawing
 * read, and decides which items need drawing at all. filter_item tests an item's bounds against
 * the current clip and the dirty region. The draw and visit functions run the actual renderer's
 * operation through tracked, which evaluates it in the dependency tracker held by the item's cache
 * entry. Both sides share the cache and borrow it only for the lookup.
 */
#include "renderers/software/partial_renderer.h"

#include "core/base/heap_owner.h"
#include "core/items/item_geometry.h"
#include "core/properties/current_binding.h"

#include <memory>

namespace korva {

namespace {

// Kept out of the template below, so that each draw function's copy calls it instead of carrying
// the owner scope.
[[gnu::noinline]] std::unique_ptr<PropertyTracker<>> new_item_tracker() {
    // Lives until the return, so the tracker is allocated inside this scope.
    const HeapOwnerScope owner(HeapOwner::RendererCache);
    return std::make_unique<PropertyTracker<>>();
}

} // namespace

// Runs draw inside the item's tracker, creating the tracker on first use, and returns what draw
// returns. The return type is deduced, so this definition must stay above the functions that call
// it.
template <typename Draw>
auto PartialRenderer::tracked(const ItemRc& item, Draw draw) {
    PropertyTracker<>* tracker = nullptr;
    {
        auto cache = cache_.borrow_mut();
        if (PartialRenderingCachedData* entry =
                cache->get_entry(cached_rendering_data(item.borrow()))) {
            if (!entry->dependency_tracker) {
                entry->dependency_tracker = new_item_tracker();
            }
            // The entry owns the tracker and this pointer outlives the borrow, so the entry must
            // keep its tracker until draw has returned and the tracker is registered.
            tracker = entry->dependency_tracker.get();
        }
    }
    // The cache is not borrowed while the item draws: drawing runs bindings.
    if (tracker == nullptr) {
        // An item without a cache entry has nowhere to keep a tracker and is drawn untracked.
        return draw();
    }
    // Registering in a destructor puts it after the evaluation in the return statement, whether
    // draw returns a value or nothing.
    struct RegisterAfterwards {
        PropertyTracker<>* tracker;
        ~RegisterAfterwards() { tracker->register_as_dependency_to_current_binding(); }
    } register_afterwards{tracker};
    return tracker->evaluate_as_dependency_root(draw);
}

// The rectangle is in the same coordinates as the current clip, so it is clipped first and only
// then transformed for the test against the dirty region. A rectangle wholly outside the clip is
// not drawn.
bool PartialRenderer::item_is_drawn(const LogicalRect& rect) {
    const std::optional<LogicalRect> visible = get_current_clip().intersection(rect);
    if (!visible) {
        return false;
    }
    return dirty_region_.draw_intersects(current_transform().outer_transformed_rect(*visible));
}

ItemFilterResult PartialRenderer::filter_item(const ItemRc& item, WindowAdapter& window_adapter) {
    const LogicalRect geometry = item.geometry();
    std::optional<LogicalRect> cached_bounds;
    bool has_entry = false;
    {
        // The bounds are copied out, so the borrow ends before bounding_rect or the region test
        // runs.
        auto cache = cache_.borrow_mut();
        if (const PartialRenderingCachedData* entry =
                cache->get_entry(cached_rendering_data(item.borrow()))) {
            has_entry = true;
            if (entry->data.kind() == CachedItemBoundingBoxAndTransform::Kind::RegularItem) {
                cached_bounds = entry->data.rect();
            }
        }
    }
    if (cached_bounds) {
        return {geometry, item_is_drawn(*cached_bounds)};
    }
    // The entry holds something other than a regular item's rectangle, so there are no bounds to
    // test and the item counts as drawn.
    if (has_entry) {
        return {geometry, true};
    }
    // Without an entry the bounds are worked out afresh, with no current binding set, so that the
    // properties read for them do not become dependencies of the caller's binding.
    const LogicalRect bounds = current_binding_storage::set(
        nullptr, [&] { return bounding_rect(item, geometry, window_adapter); });
    return {geometry, item_is_drawn(bounds)};
}

// As in the other draw functions, the lambda captures by reference, which is sound because tracked
// runs it before returning.
void PartialRenderer::draw_rectangle(RenderRectangleRef item, const ItemRc& self_rc,
                                     LogicalSize size) {
    tracked(self_rc, [&] { r().draw_rectangle(actual_renderer_, item, self_rc, size); });
}

void PartialRenderer::draw_border_rectangle(RenderBorderRectangleRef item, const ItemRc& self_rc,
                                            LogicalSize size) {
    tracked(self_rc, [&] { r().draw_border_rectangle(actual_renderer_, item, self_rc, size); });
}

void PartialRenderer::draw_window_background(RenderRectangleRef item, const ItemRc& self_rc,
                                             LogicalSize size) {
    tracked(self_rc, [&] { r().draw_window_background(actual_renderer_, item, self_rc, size); });
}

void PartialRenderer::draw_image(RenderImageRef item, const ItemRc& self_rc, LogicalSize size) {
    tracked(self_rc, [&] { r().draw_image(actual_renderer_, item, self_rc, size); });
}

void PartialRenderer::draw_text(RenderTextRef item, const ItemRc& self_rc, LogicalSize size) {
    tracked(self_rc, [&] { r().draw_text(actual_renderer_, item, self_rc, size); });
}

void PartialRenderer::draw_text_input(const TextInput& item, const ItemRc& self_rc,
                                      LogicalSize size) {
    tracked(self_rc, [&] { r().draw_text_input(actual_renderer_, item, self_rc, size); });
}

void PartialRenderer::draw_box_shadow(const BoxShadow& item, const ItemRc& self_rc,
                                      LogicalSize size) {
    tracked(self_rc, [&] { r().draw_box_shadow(actual_renderer_, item, self_rc, size); });
}

// The visit functions also hand the actual renderer's RenderingResult back through tracked
// unchanged.
RenderingResult PartialRenderer::visit_opacity(const Opacity& item, const ItemRc& self_rc,
                                               LogicalSize size) {
    return tracked(self_rc,
                   [&] { return r().visit_opacity(actual_renderer_, item, self_rc, size); });
}

RenderingResult PartialRenderer::visit_layer(const Layer& item, const ItemRc& self_rc,
                                             LogicalSize size) {
    return tracked(self_rc, [&] { return r().visit_layer(actual_renderer_, item, self_rc, size); });
}

RenderingResult PartialRenderer::visit_clip(const Clip& item, const ItemRc& self_rc,
                                            LogicalSize size) {
    return tracked(self_rc, [&] { return r().visit_clip(actual_renderer_, item, self_rc, size); });
}

} // namespace korva
