// Whether an item can be seen: inside what its clipping ancestors leave of the window, or at
// least only scrolled out of view inside a flickable; which visibility clips could hide it;
// and scrolling the flickables around an item so that it comes into view.
#pragma once

#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/items/clip.h"

namespace korva {

// The clip is not empty and the geometry touches it, edges included; the geometry itself may
// be empty.
bool is_visible(const ItemRc& item);

// Visible, or hidden only because it lies outside the rectangle of a flickable around it that
// is itself visible or in turn scrolled out of view inside a flickable.
bool is_visible_or_clipped_by_flickable(const ItemRc& item);

// The Clip items that are visibility clips, from the item itself outwards.
SharedVector<VWeakMapped<ItemTreeVTable, Clip>> visibility_clips(const ItemRc& item);

// Asks every flickable around the item, the innermost first, to reveal the item's rectangle.
void try_scroll_into_visible(const ItemRc& item);

} // namespace korva
