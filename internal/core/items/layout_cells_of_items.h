// What component code needs around a box layout: the constraints of its cells, gathered from
// the component's own items (measured in the component's window), from the instances of its
// repeaters and conditionals, and from the sizes the component fixes on them; and, for the
// children's geometry bindings, their (position, size) read back from the layout cache.
//
// A component gathers the cells of one layout in one function of the orientation, used by the
// cache binding (solve along the layout's direction) and by the two layout info bindings (info
// along it, info_ortho across it), so the three cannot disagree about the cells:
//
//     BoxLayoutCells column_cells(const Page& self, Orientation o) {
//         BoxLayoutCells cells;
//         cells.add(item_layout_info(self, HEADER_NODE, o) + fixed_size_constraint(45));
//         add_instance_cells(cells, self.rows, o);
//         cells.add(item_layout_info(self, FOOTER_NODE, o));
//         return cells;
//     }
//
// The children read their pair in the order they were gathered, and a repeater or conditional
// is one child there however many instances it has: above, the header is pair 0, the rows'
// indirection pair is 1, and the footer is pair 2 with any number of rows.
#pragma once

#include "core/base/fatal.h"
#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_cache.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

// For item_layout_info: the item is not told the size it gets across the layout.
inline constexpr LogicalLength NO_CROSS_AXIS_CONSTRAINT{-1};

// The window adapter the items of the component are measured in, created if there is none
// yet. Bindings cannot report a failure to create it, so one stops as a failed unwrap.
WindowAdapter& layout_window_adapter(const ItemTreeRc& component);

// The item's own constraints along orientation, from its item table. A sub-component names
// its items with its link: `item_layout_info(link.item_rc(local), o)`.
LayoutInfo item_layout_info(const ItemRc& item, Orientation orientation,
                            LogicalLength cross_axis_constraint = NO_CROSS_AXIS_CONSTRAINT);

// The same for the item at node of the component class whose binding is running.
template <typename C>
requires requires(const C& component) {
    component.self_weak.upgrade();
}
LayoutInfo item_layout_info(const C& component, std::uint32_t node, Orientation orientation,
                            LogicalLength cross_axis_constraint = NO_CROSS_AXIS_CONSTRAINT) {
    std::optional<ItemTreeRc> self = component.self_weak.upgrade();
    if (!self) [[unlikely]] {
        fatal("called `Option::unwrap()` on a `None` value");
    }
    return item_layout_info(ItemRc(std::move(*self), node), orientation, cross_axis_constraint);
}

// A length the component sets on a cell (`height: 45`): merged with the cell's own
// constraints, it pins the cell at that length.
constexpr LayoutInfo fixed_size_constraint(float length) {
    return LayoutInfo{.max = length, .min = length, .preferred = length};
}

namespace detail {

// The cells of a repeater's or conditional's slots; adjust turns an instance's constraints
// into its cell's.
template <typename DynamicNode, typename Adjust>
void add_adjusted_instance_cells(BoxLayoutCells& cells, const DynamicNode& node,
                                 Orientation orientation, Adjust adjust) {
    const IndexRange range = node.range();
    cells.add_repeated(range.size(), [&](std::uint32_t slot) -> std::optional<LayoutInfo> {
        const auto instance = node.instance_at(range.start + slot);
        if (!instance) {
            return std::nullopt;
        }
        return adjust(instance->vtable()->layout_info(instance->borrow(), orientation));
    });
}

} // namespace detail

// One cell per slot of a repeater or conditional (a conditional has one slot while its
// instance exists, none otherwise), in slot order: the constraints of the instance's root, or
// the absent-instance constraint for a slot whose instance the next settle creates. Reading
// the range makes the calling binding depend on instances being created or dropped; asking
// each instance makes it depend on what the instance's constraints are computed from. Slot i
// is instance i in the cache: the instance of row range().start + i.
template <typename DynamicNode>
void add_instance_cells(BoxLayoutCells& cells, const DynamicNode& node, Orientation orientation) {
    detail::add_adjusted_instance_cells(cells, node, orientation,
                                        [](const LayoutInfo& own) { return own; });
}

// The same, with what the component sets on every instance merged into the constraints of
// each one that exists.
template <typename DynamicNode>
void add_instance_cells(BoxLayoutCells& cells, const DynamicNode& node, Orientation orientation,
                        const LayoutInfo& set_on_each) {
    detail::add_adjusted_instance_cells(cells, node, orientation,
                                        [&](const LayoutInfo& own) { return own + set_on_each; });
}

// A tracked read of a static child's cell: the child gathered as pair number pair.
inline LayoutCell read_layout_cell(const Property<SharedVector<float>>& cache, std::size_t pair) {
    const SharedVector<float> entries = cache.get();
    return layout_cache_cell(entries.as_slice(), pair);
}

// The same from a cache that may not be solved yet. Items initialise when their component
// registers, before the component's bindings exist, and a flickable's bounds tracker reads its
// geometry then, from a cache that is still empty: that read gets the empty cell, and the
// tracker reads again once the cache's binding is installed. A solved cache too short for the
// pair is a broken component, which stays fatal.
inline LayoutCell read_layout_cell_if_solved(const Property<SharedVector<float>>& cache,
                                             std::size_t pair) {
    const SharedVector<float> entries = cache.get();
    if (entries.is_empty()) {
        return {};
    }
    return layout_cache_cell(entries.as_slice(), pair);
}

// A tracked read of the cell of instance number instance of the repeater or conditional
// gathered as pair number repeater_pair.
inline LayoutCell read_layout_instance(const Property<SharedVector<float>>& cache,
                                       std::size_t repeater_pair, std::size_t instance) {
    const SharedVector<float> entries = cache.get();
    return layout_cache_instance(entries.as_slice(), repeater_pair, instance);
}

// The component of class Owner that holds the repeater or conditional of an instance (parent
// is the instance's `parent`), where the instance's bindings find the owner's layout cache.
// None once the owner is gone, or when it is not an Owner.
template <typename Owner>
std::optional<VRc<ItemTreeVTable, Owner>> owner_component(const ItemWeak& parent) {
    std::optional<ItemTreeRc> owner = parent.item_tree().upgrade();
    if (!owner) {
        return std::nullopt;
    }
    return owner->template downcast<Owner>();
}

} // namespace korva
