// Test support for pointer input: a window with a flickable over two touch areas, a touch area
// beside it, a grid of repeated cells (a root holding a touch area and a rectangle each), and
// a popup holding one touch area. What the touch areas report can be written into a journal
// (record_touch_area). The scene shares its window adapter through its globals.
//
//     0 WindowItem window                  0, 0, 480 x 272
//       1 Flickable list                   10, 10, 200 x 100
//         4 Empty content                  content_x, content_y, content size
//           5 TouchArea first              0, 0, 200 x 50
//           6 TouchArea second             0, 50, 200 x 50
//       2 TouchArea button                 300, 10, 100 x 50
//       3 cells (dynamic 0): PointerCell   from 0, 150 on, 40 x 30 each, ten to a line
#pragma once

#include "core/base/rc.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "core/items/flickable.h"
#include "core/items/rectangle.h"
#include "core/items/touch_area.h"
#include "core/items/window_item.h"
#include "core/window/shared_window_adapter.h"
#include "support/item_tree_shapes.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace korva::testing {

using PointerGlobalsRc = Rc<SharedWindowAdapter>;

// Writes what the area reports into the journal, under its name: presses, releases and cancels,
// clicks, double clicks, and the moves it receives while it holds the grab ("moved"; moves
// that only follow the hover are left out).
inline void record_touch_area(TouchArea& area, std::vector<std::string>& journal,
                              const std::string& name) {
    area.enabled.set(true);
    area.clicked.set_handler(
        [&journal, name](const std::tuple<>&) { journal.push_back(name + " clicked"); });
    area.double_clicked.set_handler(
        [&journal, name](const std::tuple<>&) { journal.push_back(name + " double"); });
    area.moved.set_handler(
        [&journal, name](const std::tuple<>&) { journal.push_back(name + " moved"); });
    area.pointer_event.set_handler([&journal, name](const std::tuple<PointerEvent>& args) {
        switch (std::get<0>(args).kind) {
        case PointerEventKind::Cancel:
            journal.push_back(name + " cancel");
            break;
        case PointerEventKind::Down:
            journal.push_back(name + " down");
            break;
        case PointerEventKind::Up:
            journal.push_back(name + " up");
            break;
        case PointerEventKind::Move:
            break;
        }
    });
}

// A repeated cell: a root holding a touch area and a rectangle.
struct PointerCell {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<PointerGlobalsRc> globals;
    std::uint32_t row = 0;
    Empty root;
    TouchArea touch;
    Rectangle mark;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0),
        ItemTreeNode::item_node(0, 3, 0, 1),
        ItemTreeNode::item_node(0, 3, 0, 2),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PointerCell, root), KORVA_ITEM(PointerCell, touch),
                          KORVA_ITEM(PointerCell, mark)};
    }
    std::uint32_t subtree_index() const { return row; }
    LogicalRect item_geometry(std::uint32_t index) const {
        if (index == 0) {
            return LogicalRect{{40.0f * static_cast<float>(row % 10),
                                150.0f + 30.0f * static_cast<float>(row / 10)},
                               {40, 30}};
        }
        return LogicalRect{{0, 0}, {40, 30}};
    }
};

struct PointerScene {
    ItemTreeWeak self_weak;
    std::optional<PointerGlobalsRc> globals;
    WindowItem window;
    Flickable list;
    TouchArea button;
    Empty content;
    TouchArea first;
    TouchArea second;
    ListedInstances<PointerCell> cells;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(1, 4, 0, 1), // 1 list
        ItemTreeNode::item_node(0, 7, 0, 2), // 2 button
        ItemTreeNode::dynamic_node(0, 0),    // 3 cells
        ItemTreeNode::item_node(2, 5, 1, 3), // 4 content
        ItemTreeNode::item_node(0, 7, 4, 4), // 5 first
        ItemTreeNode::item_node(0, 7, 4, 5), // 6 second
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PointerScene, window), KORVA_ITEM(PointerScene, list),
                          KORVA_ITEM(PointerScene, button), KORVA_ITEM(PointerScene, content),
                          KORVA_ITEM(PointerScene, first),  KORVA_ITEM(PointerScene, second)};
    }
    auto dynamic_nodes() { return std::tie(cells); }
    LogicalRect item_geometry(std::uint32_t index) const {
        switch (index) {
        case 0:
            return LogicalRect{{0, 0}, {window.width.get().get(), window.height.get().get()}};
        case 1:
            return LogicalRect{{10, 10}, {200, 100}};
        case 2:
            return LogicalRect{{300, 10}, {100, 50}};
        case 4:
            return LogicalRect{{list.content_x.get().get(), list.content_y.get().get()},
                               {list.content_width.get().get(), list.content_height.get().get()}};
        case 5:
            return LogicalRect{{0, 0}, {200, 50}};
        case 6:
            return LogicalRect{{0, 50}, {200, 50}};
        default:
            return {};
        }
    }
};

// A popup: a window item with one touch area over all of it.
struct PointerPopup {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    WindowItem root;
    TouchArea entry;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PointerPopup, root), KORVA_ITEM(PointerPopup, entry)};
    }
    LayoutInfo layout_info(Orientation orientation) const {
        return LayoutInfo{.preferred = orientation == Orientation::Horizontal ? 100.0f : 60.0f};
    }
    LogicalRect item_geometry(std::uint32_t index) const {
        const LogicalSize size{root.width.get().get(), root.height.get().get()};
        return index == 0 ? LogicalRect{{0, 0}, size} : LogicalRect::from_size(size);
    }
};

using PointerSceneRc = VRc<ItemTreeVTable, PointerScene>;
using PointerPopupRc = VRc<ItemTreeVTable, PointerPopup>;

// The scene shown in the adapter's window: an interactive list onto 200 x 400 of content and
// the given number of cells.
inline PointerSceneRc make_pointer_scene(const Rc<WindowAdapter>& adapter, std::size_t cells = 0) {
    PointerSceneRc scene = make_root_component<PointerScene>();
    scene->list.interactive.set(true);
    scene->list.mouse_drag_pan_enabled.set(true);
    scene->list.content_width.set(LogicalLength(200));
    scene->list.content_height.set(LogicalLength(400));
    scene->cells.wanted = cells;
    scene->globals = PointerGlobalsRc::make(ItemTreeWeak(scene.downgrade()));
    (*scene->globals)->attach(adapter);
    return scene;
}

inline PointerPopupRc make_pointer_popup(const PointerSceneRc& scene) {
    PointerPopupRc popup = make_child_component<PointerPopup>(ItemWeak(scene->self_weak, 0));
    popup->entry.enabled.set(true);
    return popup;
}

} // namespace korva::testing
