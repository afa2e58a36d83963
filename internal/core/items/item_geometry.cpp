#include "core/items/item_geometry.h"

#include "core/item_tree/item_tree.h"
#include "core/items/transform.h"
#include "core/platform/renderer.h"
#include "core/platform/window_adapter.h"

namespace korva {
namespace {

std::optional<ItemRc> parent_of(const ItemRc& item) {
    return item.parent_item(ParentItemTraversalMode::StopAtPopups);
}

// The steps of the ancestors from the parent outwards, up to the first one for which stop
// answers true (that one not included).
template <typename Stop>
LogicalTransform ancestor_steps(const ItemRc& item, bool flag, Stop stop) {
    LogicalTransform transform = LogicalTransform::identity();
    for (std::optional<ItemRc> ancestor = parent_of(item); ancestor && !stop(*ancestor);
         ancestor = parent_of(*ancestor)) {
        transform = transform.then(step_transform(*ancestor, flag));
    }
    return transform;
}

bool is_root_of(const ItemRc& item, const ItemTreeRc& component) {
    return item.index() == 0 && item.item_tree() == component;
}

// The space an item's geometry is expressed in: the clip its ancestors leave there and the
// transform from it to the window.
struct PlacedSpace {
    LogicalRect clip;
    LogicalTransform to_window;
};

// Recursing from the item to the root and composing on the way back applies the ancestors from
// the outermost inwards without collecting them first: the clip walk runs for every pointer
// event, and so allocates nothing. The depth is that of the item tree.
PlacedSpace space_of_geometry(const ItemRc& item, bool flag) {
    const std::optional<ItemRc> parent = parent_of(item);
    if (!parent) {
        return PlacedSpace{UNBOUNDED_CLIP, LogicalTransform::identity()};
    }
    PlacedSpace space = space_of_geometry(*parent, flag);
    const ItemRef self = parent->borrow();
    if (self.vtable()->clips_children(self)) {
        const LogicalRect mapped = space.to_window.outer_transformed_rect(parent->geometry());
        space.clip = space.clip.intersection(mapped).value_or(LogicalRect{});
    }
    space.to_window = step_transform(*parent, flag).then(space.to_window);
    return space;
}

} // namespace

LogicalRect bounding_rect(const ItemRc& item, LogicalRect geometry, WindowAdapter& window_adapter) {
    const ItemRef self = item.borrow();
    return self.vtable()->bounding_rect(self, window_adapter, item, geometry);
}

std::optional<LogicalTransform> children_transform(const ItemRc& item) {
    if (const Transform* transform = item.borrow().downcast_pin<Transform>()) {
        return transform->children_transform();
    }
    return std::nullopt;
}

std::optional<LogicalTransform> inverse_children_transform(const ItemRc& item) {
    if (std::optional<LogicalTransform> transform = children_transform(item)) {
        return transform->inverse();
    }
    return std::nullopt;
}

bool supports_transformations(const ItemRc& item) {
    WindowAdapter* adapter = window_adapter_of(item.item_tree());
    if (adapter == nullptr) {
        return true;
    }
    const RendererRef renderer = adapter->renderer();
    return renderer.vtable()->supports_transformations(renderer);
}

LogicalTransform step_transform(const ItemRc& item, bool supports_transformations) {
    const LogicalTransform to_origin =
        LogicalTransform::translation(item.geometry().origin.to_vector());
    if (supports_transformations) {
        if (std::optional<LogicalTransform> transform = children_transform(item)) {
            return transform->then(to_origin);
        }
    }
    return to_origin;
}

LogicalPoint map_to_window(const ItemRc& item, LogicalPoint point) {
    const bool flag = supports_transformations(item);
    return ancestor_steps(item, flag, [](const ItemRc&) { return false; }).transform_point(point);
}

LogicalPoint map_to_ancestor(const ItemRc& item, LogicalPoint point, const ItemRc& ancestor) {
    if (item == ancestor) {
        return point;
    }
    const bool flag = supports_transformations(item);
    return ancestor_steps(item, flag, [&](const ItemRc& a) { return a == ancestor; })
        .transform_point(point);
}

LogicalTransform transform_to_item_tree(const ItemRc& item, const ItemTreeRc& target) {
    if (is_root_of(item, target)) {
        return LogicalTransform::identity();
    }
    const bool flag = supports_transformations(item);
    return ancestor_steps(item, flag, [&](const ItemRc& a) { return is_root_of(a, target); });
}

LogicalPoint map_to_item_tree(const ItemRc& item, LogicalPoint point, const ItemTreeRc& target) {
    return transform_to_item_tree(item, target).transform_point(point);
}

ClipRectAndGeometry absolute_clip_rect_and_geometry(const ItemRc& item) {
    const bool flag = supports_transformations(item);
    const PlacedSpace space = space_of_geometry(item, flag);
    return ClipRectAndGeometry{space.clip, space.to_window.outer_transformed_rect(item.geometry())};
}

} // namespace korva
