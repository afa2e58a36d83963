// The component pattern: what a component class writes, and the generic implementation of
// every ItemTreeVTable slot on top of it.
//
// A component class C is a standard-layout struct that holds its items, sub-components,
// properties and dynamic nodes by value, and declares:
//
//     static constexpr ItemTreeNode item_tree[] = {...};     // node 0 is the root
//     static constexpr auto item_array() {                   // in item_array_index order
//         return std::array{KORVA_ITEM(C, background), ...};
//     }
//     ItemTreeWeak self_weak;                                // set at construction
//
// and, where it has them:
//
//     ItemWeak parent;              // instances and popups: owner and hosting node
//     auto dynamic_nodes() { return std::tie(pages, icons, ...); }
//                                   // element d serves the dynamic node with index d; each is a
//                                   // Repeater or Conditional (or anything with their
//                                   // visit / range / instance_at / ensure_updated and an
//                                   // `Instance` type)
//     RepeatedRow<Data> repeated;   // repeated instances: the row and its value, which also
//                                   // answer subtree_index (or write subtree_index() yourself)
//     void setup(const VRc<ItemTreeVTable, C>&);   // sub-component inits and bindings
//     LayoutInfo layout_info(Orientation) const;      // else the default constraints
//     LogicalRect item_geometry(std::uint32_t) const; // else the empty rectangle
//     void window_adapter(bool do_create, WindowAdapter*& out) const;
//     std::optional<Rc<G>> globals; // the root's shared globals: G answers
//                                   // window_adapter(do_create, out) for the whole tree;
//                                   // instances take it from their owner
//
// A component finds its window adapter through its own window_adapter, else its globals, else
// its owner. An instance destroyed together with its owner cannot reach the owner any more, so
// classes that are instantiated by repeaters and conditionals carry the globals.
//
// The node array is checked at compile time against the item array and the dynamic nodes.
// Instances are built with make_root_component and make_child_component; the latter is what
// the repeaters and conditionals of C use, with the hosting dynamic node found in the array.
// A root shown in a window is built with new_root_component (components/root_component.h),
// which adds its globals, its window adapter and its init; a class's init installs its
// bindings, handlers and constants with ComponentInit (components/component_init.h), and its
// timers are DeclaredTimer fields (components/declared_timer.h). demo/side_bar_icon.h is a
// sub-component written this way.
#pragma once

#include "core/base/fatal.h"
#include "core/base/memory_layout.h"
#include "core/base/vrc.h"
#include "core/base/vref.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_node.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/item_vtable.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

// The item array entry of a member item: its type's table and its offset in the class.
#define KORVA_ITEM(Class, member)                                                                  \
    ::korva::VOffset<::korva::ItemVTable>::of<decltype(Class::member)>(offsetof(Class, member))

namespace korva {

template <typename C>
VRc<ItemTreeVTable, C> make_child_component(ItemWeak parent);

namespace detail {

template <typename C>
concept HasGlobals = requires(const C& c, bool do_create, WindowAdapter*& out) {
    { c.globals.has_value() } -> std::same_as<bool>;
    (*c.globals)->window_adapter(do_create, out);
};

template <typename C>
concept HasDynamicNodes = requires(C& c) {
    c.dynamic_nodes();
};
template <typename C>
concept HasParent = requires(C& c) {
    { c.parent } -> std::same_as<ItemWeak&>;
};

// What a dynamic node offers the component that holds it: Repeater and Conditional.
template <typename D>
concept DynamicNode = requires(D& node, TraversalOrder order, ItemVisitorRefMut visitor,
                               std::uint32_t index) {
    typename D::Instance;
    { node.visit(order, visitor) } -> std::same_as<VisitChildrenResult>;
    { node.range() } -> std::same_as<IndexRange>;
    {
        node.instance_at(index)
        } -> std::same_as<std::optional<VRc<ItemTreeVTable, typename D::Instance>>>;
};

template <typename Tuple, std::size_t... I>
constexpr bool all_dynamic_nodes(std::index_sequence<I...>) {
    return (DynamicNode<std::remove_reference_t<std::tuple_element_t<I, Tuple>>> && ...);
}

template <typename C>
constexpr bool has_valid_dynamic_nodes() {
    if constexpr (HasDynamicNodes<C>) {
        using Tuple = decltype(std::declval<C&>().dynamic_nodes());
        return all_dynamic_nodes<Tuple>(std::make_index_sequence<std::tuple_size_v<Tuple>>());
    } else {
        return true;
    }
}

template <std::size_t N>
constexpr bool offsets_inside(const std::array<VOffset<ItemVTable>, N>& items, std::size_t size) {
    for (const VOffset<ItemVTable>& item : items) {
        if (item.offset >= size) {
            return false;
        }
    }
    return true;
}

template <typename C>
constexpr std::size_t dynamic_tuple_size() {
    if constexpr (HasDynamicNodes<C>) {
        return std::tuple_size_v<decltype(std::declval<C&>().dynamic_nodes())>;
    } else {
        return 0;
    }
}

[[noreturn]] inline void invalid_dynamic_index(std::uint32_t dynamic_index) {
    fatal_fmt("invalid dyn_index ", dynamic_index);
}

[[noreturn]] inline void missing_handle() {
    fatal("called `Option::unwrap()` on a `None` value");
}

// What every component class shares, compiled once (item_tree_component.cpp).

// The items' deinit and the adapter's farewell, when the component is in a window.
void unregister_component(ItemTreeRef component, std::span<const VOffset<ItemVTable>> items);

// No component of this system answers accessibility queries.
AccessibleRole no_accessible_role(ItemTreeRef, std::uint32_t);
bool no_accessible_string_property(ItemTreeRef, std::uint32_t, AccessibleStringProperty,
                                   SharedString&);
void no_accessibility_action(ItemTreeRef, std::uint32_t, const AccessibilityAction&);
SupportedAccessibilityActions no_supported_accessibility_actions(ItemTreeRef, std::uint32_t);
bool no_item_element_infos(ItemTreeRef, std::uint32_t, SharedString&);

template <typename C>
struct ItemTreeComponent {
    static_assert(std::is_standard_layout_v<C>,
                  "a component class must be standard layout, so that item offsets are valid");
    static_assert(std::is_same_v<decltype(C::self_weak), ItemTreeWeak>,
                  "a component class holds `ItemTreeWeak self_weak`");

    static constexpr std::span<const ItemTreeNode> nodes{C::item_tree};
    static constexpr auto items = C::item_array();
    static_assert(check_item_tree(nodes, items.size()) == ItemTreeCheck::Ok,
                  "the node array is malformed or does not match the item array");
    static_assert(dynamic_node_count(nodes) == dynamic_tuple_size<C>(),
                  "dynamic_nodes() must list one repeater or conditional per dynamic node");
    static_assert(has_valid_dynamic_nodes<C>(),
                  "dynamic_nodes() must return a std::tie of Repeater or Conditional members");
    static_assert(offsets_inside(items, sizeof(C)), "item_array() must list members of the class");

    static C& self(ItemTreeRef component) {
        return *const_cast<C*>(static_cast<const C*>(component.as_ptr()));
    }

    // Inline: every visit of the component's children starts here.
    static ItemTreeRc strong_self(const C& c) {
        std::optional<ItemTreeRc> strong = c.self_weak.upgrade();
        if (!strong) [[unlikely]] {
            missing_handle();
        }
        return std::move(*strong);
    }

    // f(dynamic node d), or the fatal report for an index the class does not have.
    template <typename R, typename F>
    static R with_dynamic_node(C& c, std::uint32_t dynamic_index, F&& f) {
        if constexpr (HasDynamicNodes<C>) {
            auto dynamic = c.dynamic_nodes();
            std::optional<R> result;
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (void)((dynamic_index == I && (result.emplace(f(std::get<I>(dynamic))), true)) ||
                       ...);
            }
            (std::make_index_sequence<dynamic_tuple_size<C>()>());
            if (result) {
                return std::move(*result);
            }
        }
        invalid_dynamic_index(dynamic_index);
    }

    static VisitChildrenResult visit_dynamic(void* context, TraversalOrder order,
                                             ItemVisitorRefMut visitor,
                                             std::uint32_t dynamic_index) {
        return with_dynamic_node<VisitChildrenResult>(
            *static_cast<C*>(context), dynamic_index,
            [&](auto& node) { return node.visit(order, visitor); });
    }

    static VisitChildrenResult visit_children_item(ItemTreeRef component, std::intptr_t index,
                                                   TraversalOrder order,
                                                   ItemVisitorRefMut visitor) {
        C& c = self(component);
        return visit_item_tree(strong_self(c), nodes, index, order, visitor,
                               DynamicVisitor{&visit_dynamic, &c});
    }

    static ItemRef get_item_ref(ItemTreeRef component, std::uint32_t index) {
        const ItemTreeNode::ItemFields* item = ItemTreeNodeArray(nodes).at(index).as_item();
        if (item == nullptr) [[unlikely]] {
            fatal("get_item_ref called on dynamic tree");
        }
        return items[item->item_array_index].apply(component.as_ptr());
    }

    static IndexRange get_subtree_range(ItemTreeRef component, std::uint32_t dynamic_index) {
        return with_dynamic_node<IndexRange>(self(component), dynamic_index,
                                             [](auto& node) { return node.range(); });
    }

    static void get_subtree(ItemTreeRef component, std::uint32_t dynamic_index,
                            std::uint32_t instance_index, ItemTreeWeak& out) {
        std::optional<ItemTreeWeak> instance = with_dynamic_node<std::optional<ItemTreeWeak>>(
            self(component), dynamic_index, [&](auto& node) -> std::optional<ItemTreeWeak> {
                if constexpr (requires { node.erased_instance_at(instance_index); }) {
                    if (std::optional<ItemTreeRc> strong =
                            node.erased_instance_at(instance_index)) {
                        return strong->downgrade();
                    }
                } else if (auto strong = node.instance_at(instance_index)) {
                    return ItemTreeWeak(strong->downgrade());
                }
                return std::nullopt;
            });
        if (instance) {
            out = std::move(*instance);
        }
    }

    static Slice<ItemTreeNode> get_item_tree(ItemTreeRef) {
        return Slice<ItemTreeNode>::from_slice(nodes.data(),
                                               static_cast<std::uint32_t>(nodes.size()));
    }

    static void parent_node(ItemTreeRef component, ItemWeak& out) {
        if constexpr (HasParent<C>) {
            out = self(component).parent;
        }
    }

    static bool embed_component(ItemTreeRef, const ItemTreeWeak&, std::uint32_t) {
        if constexpr (HasParent<C>) {
            fatal("not yet implemented");
        }
        return false;
    }

    static std::uint32_t subtree_index(ItemTreeRef component) {
        if constexpr (requires(C & c) { c.subtree_index(); }) {
            return self(component).subtree_index();
        } else if constexpr (requires(C & c) { c.repeated.subtree_index(); }) {
            return self(component).repeated.subtree_index();
        } else {
            return NO_SUBTREE_INDEX;
        }
    }

    static bool ensure_instantiated(ItemTreeRef component) {
        bool changed = false;
        if constexpr (HasDynamicNodes<C>) {
            C& c = self(component);
            auto dynamic = c.dynamic_nodes();
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                ((changed |= ensure_updated<I>(c, std::get<I>(dynamic))), ...);
            }
            (std::make_index_sequence<dynamic_tuple_size<C>()>());
        }
        return changed;
    }

    template <std::size_t DynamicIndex, typename Node>
    static bool ensure_updated(C& c, Node& node) {
        using Instance = typename Node::Instance;
        constexpr std::uint32_t host = dynamic_node_position(nodes, DynamicIndex);
        return node.ensure_updated([&c] {
            if constexpr (HasGlobals<C> && HasGlobals<Instance>) {
                return make_child_component<Instance>(ItemWeak(c.self_weak, host), c.globals);
            } else {
                return make_child_component<Instance>(ItemWeak(c.self_weak, host));
            }
        });
    }

    // A class that does not hold the adapter itself asks its globals, else its owner.
    static void window_adapter(ItemTreeRef component, bool do_create, WindowAdapter*& out) {
        const C& c = self(component);
        if constexpr (requires(WindowAdapter * &adapter) {
                          c.window_adapter(do_create, adapter);
                      }) {
            c.window_adapter(do_create, out);
        } else if constexpr (HasGlobals<C>) {
            if (c.globals) {
                (*c.globals)->window_adapter(do_create, out);
            }
        } else if constexpr (HasParent<C>) {
            if (std::optional<ItemTreeRc> owner = c.parent.item_tree().upgrade()) {
                owner->vtable()->window_adapter(owner->borrow(), do_create, out);
            }
        }
    }

    static Layout drop_in_place(VRefMut<ItemTreeVTable> component) {
        C* c = static_cast<C*>(component.as_ptr());
        unregister_component(component, items);
        std::destroy_at(c);
        return Layout::of<C>();
    }

    static constexpr auto layout_info_entry() {
        if constexpr (requires(const C& c, Orientation o) { c.layout_info(o); }) {
            return [](ItemTreeRef component, Orientation orientation) {
                return self(component).layout_info(orientation);
            };
        } else {
            // A class without constraints of its own takes the defaults.
            return [](ItemTreeRef, Orientation) { return LayoutInfo{}; };
        }
    }
    static constexpr auto item_geometry_entry() {
        if constexpr (requires(const C& c, std::uint32_t i) { c.item_geometry(i); }) {
            return [](ItemTreeRef component, std::uint32_t index) {
                return self(component).item_geometry(index);
            };
        } else {
            // A class that lays nothing out answers the empty rectangle.
            return [](ItemTreeRef, std::uint32_t) { return LogicalRect{}; };
        }
    }
};

} // namespace detail

template <typename C>
constexpr ItemTreeVTable ItemTreeVTable::make() {
    using Impl = detail::ItemTreeComponent<C>;
    return ItemTreeVTable{
        &Impl::visit_children_item,
        &Impl::get_item_ref,
        &Impl::get_subtree_range,
        &Impl::get_subtree,
        &Impl::get_item_tree,
        &Impl::parent_node,
        &Impl::embed_component,
        &Impl::subtree_index,
        Impl::layout_info_entry(),
        &Impl::ensure_instantiated,
        Impl::item_geometry_entry(),
        &detail::no_accessible_role,
        &detail::no_accessible_string_property,
        &detail::no_accessibility_action,
        &detail::no_supported_accessibility_actions,
        &detail::no_item_element_infos,
        &Impl::window_adapter,
        &Impl::drop_in_place,
        &vrc_dealloc<ItemTreeVTable>,
    };
}

namespace detail {

template <typename C>
void initialise_component(const VRc<ItemTreeVTable, C>& component) {
    component->self_weak = component.downgrade();
    WindowAdapter* adapter = nullptr;
    component.vtable()->window_adapter(component.borrow(), false, adapter);
    register_item_tree(component, adapter);
    if constexpr (requires { component->setup(component); }) {
        component->setup(component);
    }
}

} // namespace detail

// A component at the top of a tree (the main window): no parent, its own window adapter.
template <typename C, typename... Args>
VRc<ItemTreeVTable, C> make_root_component(Args&&... args) {
    VRc<ItemTreeVTable, C> component = VRc<ItemTreeVTable, C>::make(std::forward<Args>(args)...);
    detail::initialise_component(component);
    return component;
}

// A component owned by another one: an instance of a repeater or conditional (parent names the
// hosting dynamic node) or a popup (parent names the declaring component's root).
template <typename C>
VRc<ItemTreeVTable, C> make_child_component(ItemWeak parent) {
    static_assert(detail::HasParent<C>, "a child component holds `ItemWeak parent`");
    VRc<ItemTreeVTable, C> component = VRc<ItemTreeVTable, C>::make();
    component->parent = std::move(parent);
    detail::initialise_component(component);
    return component;
}

// The same for a class that shares its owner's globals, which it holds before it registers.
template <typename C, typename Globals>
VRc<ItemTreeVTable, C> make_child_component(ItemWeak parent, Globals globals) {
    static_assert(detail::HasParent<C>, "a child component holds `ItemWeak parent`");
    VRc<ItemTreeVTable, C> component = VRc<ItemTreeVTable, C>::make();
    component->parent = std::move(parent);
    component->globals = std::move(globals);
    detail::initialise_component(component);
    return component;
}

// A handle to a part (a sub-component, an item) of a component, keeping the whole alive.
template <typename C, typename Part>
VRcMapped<ItemTreeVTable, Part> map_part(const VRc<ItemTreeVTable, C>& component, Part C::*member) {
    return component.map([member](C& c) -> Part& { return c.*member; });
}
template <typename Outer, typename Part>
VRcMapped<ItemTreeVTable, Part> map_part(const VRcMapped<ItemTreeVTable, Outer>& outer,
                                         Part Outer::*member) {
    Part* part = &((*outer).*member);
    return outer.origin().map([part](ItemTreeRef) -> Part& { return *part; });
}

// The bookkeeping of a sub-component: the component that contains it and where its nodes sit
// in that component's tree. Local node 0 is the sub-component's root, at tree_index; local
// node k >= 1 is node tree_index_of_first_child + k - 1.
template <typename Sub>
class SubComponentLink {
public:
    void init(const VRcMapped<ItemTreeVTable, Sub>& self_rc, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child) {
        if (!self_weak_.upgrade()) {
            self_weak_ = self_rc.downgrade();
        }
        tree_index_ = tree_index;
        tree_index_of_first_child_ = tree_index_of_first_child;
    }

    VRcMapped<ItemTreeVTable, Sub> self_rc() const {
        std::optional<VRcMapped<ItemTreeVTable, Sub>> strong = self_weak_.upgrade();
        if (!strong) [[unlikely]] {
            detail::missing_handle();
        }
        return std::move(*strong);
    }
    // The item-tree component that contains the sub-component.
    ItemTreeRc origin_rc() const { return self_rc().origin(); }
    // The same, held weakly: what the sub-component's bindings and handlers keep.
    const ItemTreeWeak& component_weak() const { return self_weak_.origin(); }

    std::uint32_t tree_index() const { return tree_index_; }
    std::uint32_t tree_index_of_first_child() const { return tree_index_of_first_child_; }

    std::uint32_t node_index(std::uint32_t local) const {
        return local == 0 ? tree_index_ : tree_index_of_first_child_ + local - 1;
    }
    ItemRc item_rc(std::uint32_t local) const { return ItemRc(origin_rc(), node_index(local)); }

private:
    VWeakMapped<ItemTreeVTable, Sub> self_weak_;
    std::uint32_t tree_index_ = 0;
    std::uint32_t tree_index_of_first_child_ = 0;
};

} // namespace korva
