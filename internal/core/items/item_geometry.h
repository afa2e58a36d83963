// Where items are: mapping points from an item's coordinates into its ancestors' and the
// window's (the native window's, which adds the place of an embedded popup, is the window's
// map_to_native_window), and the part of the window an item can show through the ancestors
// that clip their children.
//
// An item's geometry is its rectangle in its parent's space; the space of an item is the one
// its children's geometries are expressed in, after its children transform (only a Transform
// item has one, and only a renderer that supports transformations applies it). A point handed
// to a mapping of an item is in the space its geometry is expressed in. Every walk goes up with
// parent_item stopping at popups, so "window coordinates" of an item inside a popup are
// relative to the popup. Nothing is cached: every call walks the ancestors again.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_vtable.h"

#include <limits>
#include <optional>

namespace korva {

class WindowAdapter;

// The clip of an item without clipping ancestors: the positive quadrant.
inline constexpr LogicalRect UNBOUNDED_CLIP{
    {0, 0}, {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}};

// The area the item may paint, relative to its parent, for the given geometry.
LogicalRect bounding_rect(const ItemRc& item, LogicalRect geometry, WindowAdapter& window_adapter);

// The transform from the item's children's space into its own; none for every item but a
// Transform.
std::optional<LogicalTransform> children_transform(const ItemRc& item);
// None also when the children transform cannot be inverted.
std::optional<LogicalTransform> inverse_children_transform(const ItemRc& item);

// Whether the renderer of the window the item's component belongs to applies children
// transforms; a component without a window counts as supporting them.
bool supports_transformations(const ItemRc& item);

// From the item's space into the space its geometry is expressed in: the children transform
// (when supported) then the translation by the geometry's origin.
LogicalTransform step_transform(const ItemRc& item, bool supports_transformations);

LogicalPoint map_to_window(const ItemRc& item, LogicalPoint point);
// Into the ancestor's space. The item itself gives the point unchanged; an item that is not an
// ancestor gives the window position.
LogicalPoint map_to_ancestor(const ItemRc& item, LogicalPoint point, const ItemRc& ancestor);
// Into the space of the target component's root item.
LogicalTransform transform_to_item_tree(const ItemRc& item, const ItemTreeRc& target);
LogicalPoint map_to_item_tree(const ItemRc& item, LogicalPoint point, const ItemTreeRc& target);

struct ClipRectAndGeometry {
    // What the clipping ancestors leave visible; (0, 0, 0, 0) when they leave nothing.
    LogicalRect clip;
    LogicalRect geometry;

    friend constexpr bool operator==(const ClipRectAndGeometry&,
                                     const ClipRectAndGeometry&) = default;
};

// Both in window coordinates: the bounding boxes of the transformed rectangles. Whether the
// item itself clips has no effect on its own result.
ClipRectAndGeometry absolute_clip_rect_and_geometry(const ItemRc& item);

} // namespace korva
