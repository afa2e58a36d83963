// The tree walk that drives an item renderer: every item of a component in tree order (parents
// before children, later siblings over earlier ones), each drawn inside a saved state that is
// restored after its children.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/item_visitor.h"
#include "core/rendering/item_renderer.h"

#include <cstdint>

namespace korva {

class WindowAdapter;

// Draws the component's items through renderer with its root item placed at origin: the
// renderer's state is saved, moved to origin, and restored at the end.
void render_component_items(const ItemTreeRc& component, ItemRendererRef renderer,
                            LogicalPoint origin, WindowAdapter& window_adapter);

// Draws the children of node index of component (-1: the root item itself) and, below each,
// its own children. For each item: save the state, let filter_item decide, move to the item's
// origin, and unless the opacity has reached 0, render it when it must be drawn or changes how
// its children are drawn (layers, opacity, transforms, shadows, clipping items); its children
// follow unless it answered otherwise; then restore the state.
VisitChildrenResult render_item_children(ItemRendererRef renderer, const ItemTreeRc& component,
                                         std::intptr_t index, WindowAdapter& window_adapter);

} // namespace korva
