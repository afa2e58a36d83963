// The natural size of an item: the width it prefers, and the height it prefers at that width.
// Texts and images placed "at their natural size" take it.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_vtable.h"

#include <cstdint>

namespace korva {

// A tracked read: the calling binding or geometry follows what the size is measured from.
LogicalSize natural_size(const ItemRc& item);
// The same for node of the component; empty once the component is gone.
LogicalSize natural_size(const ItemTreeWeak& component, std::uint32_t node);

// The size of the item that the instance of a repeater or conditional stands in for: the
// parent item of its dynamic node (parent is the instance's `parent`). Empty once the owner is
// gone.
LogicalSize hosting_item_size(const ItemWeak& parent);

} // namespace korva
