// Asking items for their constraints in the window they are shown in.

#include "core/items/layout_cells_of_items.h"

namespace korva {

// The adapter comes back through the reference argument. It starts as null so that a call that
// sets nothing is caught by the check below instead of being dereferenced.
WindowAdapter& layout_window_adapter(const ItemTreeRc& component) {
    WindowAdapter* adapter = nullptr;
    component.vtable()->window_adapter(component.borrow(), true, adapter);
    if (adapter == nullptr) [[unlikely]] {
        fatal("called `Result::unwrap()` on an `Err` value");
    }
    return *adapter;
}

LayoutInfo item_layout_info(const ItemRc& item, Orientation orientation,
                            LogicalLength cross_axis_constraint) {
    WindowAdapter& adapter = layout_window_adapter(item.item_tree());
    const ItemRef self = item.borrow();
    // self is the borrowed item its table works on; item is the handle that also knows its place
    // in the tree.
    return self.vtable()->layout_info(self, orientation, cross_axis_constraint, adapter, item);
}

} // namespace korva
