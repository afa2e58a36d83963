// ItemTreeVTable: the interface every component implements, and the handles to components.
// The runtime knows a component only through this table: its static node array, the item
// behind a node, the instances standing at its dynamic nodes, its parent, its geometry and
// layout constraints, its window. The slots are in their fixed order; the last two let a
// counted handle (`ItemTreeRc`) destroy and free the component.
//
// Generic implementations of every slot for a component class are in
// core/item_tree_component.h, which also defines `ItemTreeVTable::make`.
#pragma once

#include "core/base/memory_layout.h"
#include "core/base/shared_string.h"
#include "core/base/slice.h"
#include "core/base/vrc.h"
#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_node.h"
#include "core/item_tree/item_visitor.h"
#include "core/item_tree/item_vtable.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"

#include <cstddef>
#include <cstdint>

namespace korva {

class ItemWeak;
// The window adapter (core/platform/window_adapter.h); the table only passes it through.
class WindowAdapter;

// A half-open range of instance indices, [start, end).
struct IndexRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0;

    constexpr std::uint32_t size() const { return end - start; }
    constexpr bool operator==(const IndexRange&) const = default;
};

// Accessibility answers; no component of this system has any.
enum class AccessibleRole : std::uint8_t { None = 0 };
enum class AccessibleStringProperty : std::uint8_t { Label = 0, Description, Value };
enum class AccessibilityAction : std::uint8_t { Default = 0, Increment, Decrement };
// A set of AccessibilityAction, one bit per action.
using SupportedAccessibilityActions = std::uint32_t;

// The value of subtree_index for everything but an instance of a repeater.
inline constexpr std::uint32_t NO_SUBTREE_INDEX = UINT32_MAX;

struct ItemTreeVTable {
    using Self = VRef<ItemTreeVTable>;

    // 1. index -1: the root item only; otherwise the children of node index.
    VisitChildrenResult (*visit_children_item)(Self self, std::intptr_t index, TraversalOrder order,
                                               ItemVisitorRefMut visitor);
    // 2. The item of an Item node.
    ItemRef (*get_item_ref)(Self self, std::uint32_t index);
    // 3. The instance indices of a repeater or conditional; a tracked read.
    IndexRange (*get_subtree_range)(Self self, std::uint32_t dynamic_index);
    // 4. Sets out to the instance when there is one, else leaves it alone.
    void (*get_subtree)(Self self, std::uint32_t dynamic_index, std::uint32_t instance_index,
                        VWeak<ItemTreeVTable>& out);
    // 5. The static node array.
    Slice<ItemTreeNode> (*get_item_tree)(Self self);
    // 6. For an instance: the owning component and its dynamic node hosting the instance; for
    // a popup: the root of the declaring component; for the root component: left empty.
    void (*parent_node)(Self self, ItemWeak& out);
    // 7. Run-time embedding; not supported.
    bool (*embed_component)(Self self, const VWeak<ItemTreeVTable>& parent,
                            std::uint32_t parent_node_index);
    // 8. A repeated instance's row (a tracked read); NO_SUBTREE_INDEX for any other component.
    std::uint32_t (*subtree_index)(Self self);
    // 9. The root's layout constraints along one axis.
    LayoutInfo (*layout_info)(Self self, Orientation orientation);
    // 10. Brings every repeater and conditional up to date; true when anything changed.
    bool (*ensure_instantiated)(Self self);
    // 11. The item's rectangle relative to its parent item.
    LogicalRect (*item_geometry)(Self self, std::uint32_t index);
    // 12 to 16. Accessibility.
    AccessibleRole (*accessible_role)(Self self, std::uint32_t index);
    bool (*accessible_string_property)(Self self, std::uint32_t index,
                                       AccessibleStringProperty what, SharedString& out);
    void (*accessibility_action)(Self self, std::uint32_t index, const AccessibilityAction& action);
    SupportedAccessibilityActions (*supported_accessibility_actions)(Self self,
                                                                     std::uint32_t index);
    bool (*item_element_infos)(Self self, std::uint32_t index, SharedString& out);
    // 17. The window's adapter; created first when do_create is true and there is none.
    void (*window_adapter)(Self self, bool do_create, WindowAdapter*& out);
    // 18, 19. Destruction, for the counted handle.
    Layout (*drop_in_place)(VRefMut<ItemTreeVTable> self);
    void (*dealloc)(const ItemTreeVTable* vtable, std::uint8_t* block, Layout layout);

    // The table of a component class C (core/item_tree_component.h).
    template <typename C>
    static constexpr ItemTreeVTable make();
};

// Generated static data is laid out against this slot order: check it, first to last.
static_assert(offsetof(ItemTreeVTable, visit_children_item) == 0);
static_assert(offsetof(ItemTreeVTable, get_item_tree) == 4 * sizeof(void*));
static_assert(offsetof(ItemTreeVTable, layout_info) == 8 * sizeof(void*));
static_assert(offsetof(ItemTreeVTable, window_adapter) == 16 * sizeof(void*));
static_assert(offsetof(ItemTreeVTable, dealloc) == 18 * sizeof(void*));
static_assert(sizeof(ItemTreeVTable) == 19 * sizeof(void*));

using ItemTreeRc = VRc<ItemTreeVTable>;
using ItemTreeWeak = VWeak<ItemTreeVTable>;
using ItemTreeRef = VRef<ItemTreeVTable>;

} // namespace korva
