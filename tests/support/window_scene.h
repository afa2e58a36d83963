// Test support for the window: a scene of focusable items under a window item, with a
// visibility clip and a page shown while a condition holds, and a popup component. Geometry
// comes from properties, so that what a popup's placement read can change. The scene shares its
// window adapter through its globals, as the panel's components do.
//
//     0 WindowItem window
//       1 FocusItem first
//       2 Clip page_clip
//         5 FocusItem clipped
//       3 FocusItem last
//       4 page (dynamic 0): FocusPage, while show_page
#pragma once

#include "core/base/rc.h"
#include "core/input/focus_event.h"
#include "core/input/key_event.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/clip.h"
#include "core/items/empty.h"
#include "core/items/window_item.h"
#include "core/layout/layout_info.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/window/shared_window_adapter.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace korva::testing {

// Accepts the focus (unless told not to) and, when told to, keys; records what it receives as
// "in 0", "out 3" (the reason's value) and the key texts.
struct FocusItem {
    CachedRenderingData cached_rendering_data;
    bool accepts_focus = true;
    bool accepts_keys = false;
    std::vector<std::string> received;

    FocusEventResult focus_event(const FocusEvent& event, WindowAdapter&, const ItemRc&) {
        received.push_back((event.kind == FocusEvent::Kind::FocusIn ? "in " : "out ") +
                           std::to_string(static_cast<int>(event.reason)));
        return accepts_focus ? FocusEventResult::FocusAccepted : FocusEventResult::FocusIgnored;
    }
    KeyEventResult key_event(const KeyEvent& event, WindowAdapter&, const ItemRc&) {
        received.push_back("key " + std::string(event.text.as_str()));
        return accepts_keys ? KeyEventResult::EventAccepted : KeyEventResult::EventIgnored;
    }
};

using SharedWindowAdapterRc = Rc<SharedWindowAdapter>;

struct FocusPage {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<SharedWindowAdapterRc> globals;
    Empty root;
    FocusItem field;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(FocusPage, root), KORVA_ITEM(FocusPage, field)};
    }
    LogicalRect item_geometry(std::uint32_t index) const {
        return index == 0 ? LogicalRect{{0, 200}, {100, 50}} : LogicalRect{{0, 0}, {50, 20}};
    }
};

struct FocusScene {
    ItemTreeWeak self_weak;
    std::optional<SharedWindowAdapterRc> globals;
    WindowItem window;
    FocusItem first;
    Clip page_clip;
    FocusItem last;
    FocusItem clipped;
    Conditional<FocusPage> page;
    std::array<Property<LogicalRect>, 6> geometry;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(4, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(0, 6, 0, 1), // 1 first
        ItemTreeNode::item_node(1, 5, 0, 2), // 2 page clip
        ItemTreeNode::item_node(0, 6, 0, 3), // 3 last
        ItemTreeNode::dynamic_node(0, 0),    // 4 page
        ItemTreeNode::item_node(0, 6, 2, 4), // 5 clipped
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(FocusScene, window), KORVA_ITEM(FocusScene, first),
                          KORVA_ITEM(FocusScene, page_clip), KORVA_ITEM(FocusScene, last),
                          KORVA_ITEM(FocusScene, clipped)};
    }
    auto dynamic_nodes() { return std::tie(page); }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index).get(); }
};

// A popup: a window item around one focusable entry, preferring the size the test sets.
struct FocusPopup {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    WindowItem root;
    FocusItem entry;
    LayoutInfo horizontal{.preferred = 100};
    LayoutInfo vertical{.preferred = 50};

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(FocusPopup, root), KORVA_ITEM(FocusPopup, entry)};
    }
    LayoutInfo layout_info(Orientation orientation) const {
        return orientation == Orientation::Horizontal ? horizontal : vertical;
    }
    LogicalRect item_geometry(std::uint32_t index) const {
        if (index == 0) {
            return LogicalRect{{0, 0}, {root.width.get().get(), root.height.get().get()}};
        }
        return LogicalRect{{5, 5}, {20, 10}};
    }
};

using FocusSceneRc = VRc<ItemTreeVTable, FocusScene>;
using FocusPopupRc = VRc<ItemTreeVTable, FocusPopup>;

// The scene with its items placed, shown in the adapter's window (set as its component).
inline FocusSceneRc make_focus_scene(const Rc<WindowAdapter>& adapter) {
    FocusSceneRc scene = make_root_component<FocusScene>();
    const std::array<LogicalRect, 6> places = {{
        {{0, 0}, {480, 272}},
        {{10, 10}, {50, 20}},
        {{0, 100}, {200, 100}},
        {{10, 40}, {50, 20}},
        {},
        {{5, 5}, {50, 20}},
    }};
    for (std::size_t i = 0; i < places.size(); ++i) {
        scene->geometry[i].set(places[i]);
    }
    scene->page_clip.is_visibility_clip.set(true);
    scene->globals = SharedWindowAdapterRc::make(ItemTreeWeak(scene.downgrade()));
    (*scene->globals)->attach(adapter);
    return scene;
}

// A popup declared by the scene item at node.
inline FocusPopupRc make_focus_popup(const FocusSceneRc& scene, std::uint32_t node = 0) {
    return make_child_component<FocusPopup>(ItemWeak(scene->self_weak, node));
}

} // namespace korva::testing
