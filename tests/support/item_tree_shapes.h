// Test components in the shapes of the panel: a main window (14 nodes, a repeater of rows at
// node 6 under node 4, five conditional pages under node 2, a settings-icon sub-component at
// node 5), a page with a repeater between two items, a repeated row and a popup. Items are
// TestItem, which records its init and deinit. The dynamic nodes are ListedInstances, a plain
// list of instances whose length the test sets. The main window's globals name the window
// adapter the test sets; pages and rows share them.
#pragma once

#include "core/base/rc.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_component.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace korva::testing {

struct TestItem {
    // Items alive in all components, so that tests can see that every component was freed.
    static inline int alive = 0;

    TestItem() { ++alive; }
    ~TestItem() { --alive; }
    TestItem(const TestItem&) = delete;
    TestItem& operator=(const TestItem&) = delete;

    CachedRenderingData cached_rendering_data;
    int init_calls = 0;
    std::uint32_t init_index = UINT32_MAX;
    const void* init_component = nullptr;
    int deinit_calls = 0;

    void init(const ItemRc& self_rc) {
        ++init_calls;
        init_index = self_rc.index();
        init_component = self_rc.item_tree().borrow().as_ptr();
    }
    void deinit(WindowAdapter&) { ++deinit_calls; }
};

// The shared globals of a main window: only the window adapter, which the test sets.
struct ShapeGlobals {
    WindowAdapter* adapter = nullptr;

    void window_adapter(bool, WindowAdapter*& out) const {
        if (adapter != nullptr) {
            out = adapter;
        }
    }
};
using ShapeGlobalsRc = Rc<ShapeGlobals>;

// Another item type, for downcasts that must fail.
struct OtherItem {
    int value = 0;
    CachedRenderingData cached_rendering_data;
};

// Visits each instance's tree in the order asked, as a repeater visits its rows; an abort names
// the instance it stopped in.
template <typename Instances>
VisitChildrenResult visit_instances(const Instances& instances, TraversalOrder order,
                                    ItemVisitorRefMut visitor) {
    const std::size_t count = instances.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order == TraversalOrder::Forward ? k : count - 1 - k;
        const ItemTreeRc instance = instances[i];
        const VisitChildrenResult result =
            instance.vtable()->visit_children_item(instance.borrow(), -1, order, visitor);
        if (result.has_aborted()) {
            return VisitChildrenResult::abort(static_cast<std::uint32_t>(i), 0);
        }
    }
    return VisitChildrenResult::CONTINUE;
}

// Instances standing at a dynamic node: `wanted` of them, created by ensure_updated. Visits,
// ranges and aborts follow the repeater's rules.
template <typename C>
struct ListedInstances {
    using Instance = C;

    template <typename Factory>
    bool ensure_updated(Factory&& factory) {
        bool changed = false;
        while (instances.size() > wanted) {
            instances.pop_back();
            changed = true;
        }
        while (instances.size() < wanted) {
            VRc<ItemTreeVTable, C> instance = factory();
            instance->row = static_cast<std::uint32_t>(instances.size());
            instances.push_back(std::move(instance));
            changed = true;
        }
        return changed;
    }

    VisitChildrenResult visit(TraversalOrder order, ItemVisitorRefMut visitor) {
        return visit_instances(instances, order, visitor);
    }

    IndexRange range() const { return {0, static_cast<std::uint32_t>(instances.size())}; }

    std::optional<VRc<ItemTreeVTable, C>> instance_at(std::uint32_t index) const {
        if (index >= instances.size()) {
            return std::nullopt;
        }
        return instances[index];
    }

    std::size_t wanted = 0;
    std::vector<VRc<ItemTreeVTable, C>> instances;
};

// A repeated row: a root with two children.
struct RowShape {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<ShapeGlobalsRc> globals;
    std::uint32_t row = 0;
    TestItem root;
    TestItem label;
    TestItem button;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0),
        ItemTreeNode::item_node(0, 3, 0, 1),
        ItemTreeNode::item_node(0, 3, 0, 2),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(RowShape, root), KORVA_ITEM(RowShape, label),
                          KORVA_ITEM(RowShape, button)};
    }
    std::uint32_t subtree_index() const { return row; }
    LayoutInfo layout_info(Orientation orientation) const {
        return LayoutInfo{.preferred = orientation == Orientation::Horizontal ? 36.0f : 12.0f};
    }
};

// A page (a conditional instance): header rows (dynamic 0), a title, rows (dynamic 1), a
// footer, all children of the root.
struct PageShape {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<ShapeGlobalsRc> globals;
    std::uint32_t row = 0;
    TestItem root;
    TestItem title;
    TestItem footer;
    ListedInstances<RowShape> header_rows;
    ListedInstances<RowShape> rows;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(4, 1, 0, 0), // 0 root
        ItemTreeNode::dynamic_node(0, 0),    // 1 header rows
        ItemTreeNode::item_node(0, 5, 0, 1), // 2 title
        ItemTreeNode::dynamic_node(1, 0),    // 3 rows
        ItemTreeNode::item_node(0, 5, 0, 2), // 4 footer
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PageShape, root), KORVA_ITEM(PageShape, title),
                          KORVA_ITEM(PageShape, footer)};
    }
    auto dynamic_nodes() { return std::tie(header_rows, rows); }
    // Each node one 10-pixel line below the one before.
    LogicalRect item_geometry(std::uint32_t index) const {
        return LogicalRect{{0, 10.0f * static_cast<float>(index)}, {100, 10}};
    }
};

// The settings icon: a sub-component with a root and two children.
struct IconShape {
    SubComponentLink<IconShape> link;
    TestItem root;
    TestItem image;
    TestItem touch;
};

// The main window: node 0 has children 1-3; node 1 has 4-5; node 4 holds the row repeater
// (node 6, dynamic 5); node 5 is the settings icon with children 7-8; node 2 holds the five
// pages (nodes 9-13, dynamic 0-4); node 3 is a leaf.
struct MainShape {
    ItemTreeWeak self_weak;
    TestItem window;
    TestItem side_bar;
    TestItem page_area;
    TestItem frame;
    TestItem icon_column;
    IconShape settings_icon;
    std::array<ListedInstances<PageShape>, 5> pages;
    ListedInstances<RowShape> icons;
    std::optional<ShapeGlobalsRc> globals = ShapeGlobalsRc::make();

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0),  // 0 window
        ItemTreeNode::item_node(2, 4, 0, 1),  // 1 side bar
        ItemTreeNode::item_node(5, 9, 0, 2),  // 2 page area
        ItemTreeNode::item_node(0, 14, 0, 3), // 3 frame
        ItemTreeNode::item_node(1, 6, 1, 4),  // 4 icon column
        ItemTreeNode::item_node(2, 7, 1, 5),  // 5 settings icon
        ItemTreeNode::dynamic_node(5, 4),     // 6 icons
        ItemTreeNode::item_node(0, 9, 5, 6),  // 7 settings image
        ItemTreeNode::item_node(0, 9, 5, 7),  // 8 settings touch area
        ItemTreeNode::dynamic_node(0, 2),     // 9-13 pages
        ItemTreeNode::dynamic_node(1, 2),     ItemTreeNode::dynamic_node(2, 2),
        ItemTreeNode::dynamic_node(3, 2),     ItemTreeNode::dynamic_node(4, 2),
    };
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(MainShape, window),
            KORVA_ITEM(MainShape, side_bar),
            KORVA_ITEM(MainShape, page_area),
            KORVA_ITEM(MainShape, frame),
            KORVA_ITEM(MainShape, icon_column),
            KORVA_ITEM(MainShape, settings_icon.root),
            KORVA_ITEM(MainShape, settings_icon.image),
            KORVA_ITEM(MainShape, settings_icon.touch),
        };
    }
    auto dynamic_nodes() {
        return std::tie(pages[0], pages[1], pages[2], pages[3], pages[4], icons);
    }
    void setup(const VRc<ItemTreeVTable, MainShape>& self) {
        settings_icon.link.init(map_part(self, &MainShape::settings_icon), 5, 7);
    }
    // The window the tree is shown in, which the test sets.
    WindowAdapter*& adapter() { return (*globals)->adapter; }
};

// A popup declared by the main window: a root with one child.
struct PopupShape {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    TestItem root;
    TestItem entry;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PopupShape, root), KORVA_ITEM(PopupShape, entry)};
    }
};

using MainRc = VRc<ItemTreeVTable, MainShape>;

// "main" for the main window, "<parent>.<node>[<instance>]" for an instance, "popup" for the
// popup: "main.9[0].3[1]" is row 1 of the rows of the home page.
inline ItemWeak parent_of(const ItemTreeRc& component) {
    ItemWeak parent;
    component.vtable()->parent_node(component.borrow(), parent);
    return parent;
}

inline std::string component_name(const ItemTreeRc& component) {
    if (component.downcast<MainShape>()) {
        return "main";
    }
    if (component.downcast<PopupShape>()) {
        return "popup";
    }
    const ItemWeak parent = parent_of(component);
    std::optional<ItemRc> host = parent.upgrade();
    const std::string owner = host ? component_name(host->item_tree()) : "?";
    const std::uint32_t position =
        component.downcast<RowShape>() ? (*component.downcast<RowShape>())->row : 0;
    return owner + "." + std::to_string(parent.index()) + "[" + std::to_string(position) + "]";
}

inline std::string item_name(const ItemTreeRc& component, std::uint32_t index) {
    return component_name(component) + ":" + std::to_string(index);
}
inline std::string item_name(const ItemRc& item) {
    return item_name(item.item_tree(), item.index());
}
inline std::string item_name(const std::optional<ItemRc>& item) {
    return item ? item_name(*item) : "none";
}

// The main window with three side-bar icons, the home page (two header rows, three rows) and
// the other four pages hidden.
inline MainRc make_populated_main() {
    MainRc main = make_root_component<MainShape>();
    main->icons.wanted = 3;
    main->pages[0].wanted = 1;
    ensure_item_tree_instantiated(main);
    main->pages[0].instances[0]->header_rows.wanted = 2;
    main->pages[0].instances[0]->rows.wanted = 3;
    ensure_item_tree_instantiated(main->pages[0].instances[0]);
    return main;
}

// Every item of the populated main window in depth-first node order: the painting order, and
// the focus chain.
inline const std::vector<std::string> populated_main_pre_order = {
    "main:0",           "main:1",           "main:4",           "main.6[0]:0",
    "main.6[0]:1",      "main.6[0]:2",      "main.6[1]:0",      "main.6[1]:1",
    "main.6[1]:2",      "main.6[2]:0",      "main.6[2]:1",      "main.6[2]:2",
    "main:5",           "main:7",           "main:8",           "main:2",
    "main.9[0]:0",      "main.9[0].1[0]:0", "main.9[0].1[0]:1", "main.9[0].1[0]:2",
    "main.9[0].1[1]:0", "main.9[0].1[1]:1", "main.9[0].1[1]:2", "main.9[0]:2",
    "main.9[0].3[0]:0", "main.9[0].3[0]:1", "main.9[0].3[0]:2", "main.9[0].3[1]:0",
    "main.9[0].3[1]:1", "main.9[0].3[1]:2", "main.9[0].3[2]:0", "main.9[0].3[2]:1",
    "main.9[0].3[2]:2", "main.9[0]:4",      "main:3",
};

} // namespace korva::testing
