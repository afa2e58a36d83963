// Test support for partial rendering: a window of built-in items whose geometry lives in
// properties (so that moving an item is a tracked change), with a clip holding a list of
// repeated rows and an opacity item, shown in a window adapter through shared globals as the
// panel's components are.
//
//     0 WindowItem window
//       1 Rectangle back
//       2 Rectangle front
//       3 Clip clip
//         5 Rectangle clipped
//         6 rows (dynamic 0): DirtyRow instances
//       4 Opacity fade
//         7 Rectangle faded
#pragma once

#include "core/base/rc.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/clip.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"
#include "core/items/window_item.h"
#include "core/properties/property.h"
#include "core/window/shared_window_adapter.h"
#include "support/item_tree_shapes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace korva::testing {

// A row: a rectangle with a label inside, 30 pixels below the row before.
struct DirtyRow {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::uint32_t row = 0;
    Rectangle root;
    Rectangle label;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(DirtyRow, root), KORVA_ITEM(DirtyRow, label)};
    }
    std::uint32_t subtree_index() const { return row; }
    LogicalRect item_geometry(std::uint32_t index) const {
        if (index == 0) {
            return {{10, 10 + 30.0f * static_cast<float>(row)}, {100, 20}};
        }
        return {{5, 5}, {20, 10}};
    }
};

struct DirtyScene {
    ItemTreeWeak self_weak;
    std::optional<Rc<SharedWindowAdapter>> globals;
    WindowItem window;
    Rectangle back;
    Rectangle front;
    Clip clip;
    Opacity fade;
    Rectangle clipped;
    Rectangle faded;
    ListedInstances<DirtyRow> rows;
    std::array<Property<LogicalRect>, 8> geometry;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(4, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(0, 8, 0, 1), // 1 back
        ItemTreeNode::item_node(0, 8, 0, 2), // 2 front
        ItemTreeNode::item_node(2, 5, 0, 3), // 3 clip
        ItemTreeNode::item_node(1, 7, 0, 4), // 4 fade
        ItemTreeNode::item_node(0, 8, 3, 5), // 5 clipped
        ItemTreeNode::dynamic_node(0, 3),    // 6 rows
        ItemTreeNode::item_node(0, 8, 4, 6), // 7 faded
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(DirtyScene, window), KORVA_ITEM(DirtyScene, back),
                          KORVA_ITEM(DirtyScene, front),  KORVA_ITEM(DirtyScene, clip),
                          KORVA_ITEM(DirtyScene, fade),   KORVA_ITEM(DirtyScene, clipped),
                          KORVA_ITEM(DirtyScene, faded)};
    }
    auto dynamic_nodes() { return std::tie(rows); }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index).get(); }
};

using DirtySceneRc = VRc<ItemTreeVTable, DirtyScene>;

// The scene placed in a 480 × 272 window: back (10, 10, 50, 20), front (100, 10, 50, 20), the
// clip (0, 100, 200, 100) clipping, with clipped at (5, 5, 50, 20) inside it, fade
// (300, 100, 100, 100) with faded at (10, 10, 20, 20), and no rows; shown in the adapter's
// window.
inline DirtySceneRc make_dirty_scene(const Rc<WindowAdapter>& adapter) {
    DirtySceneRc scene = make_root_component<DirtyScene>();
    const std::array<LogicalRect, 8> places = {{
        {{0, 0}, {480, 272}},
        {{10, 10}, {50, 20}},
        {{100, 10}, {50, 20}},
        {{0, 100}, {200, 100}},
        {{300, 100}, {100, 100}},
        {{5, 5}, {50, 20}},
        {},
        {{10, 10}, {20, 20}},
    }};
    for (std::size_t i = 0; i < places.size(); ++i) {
        scene->geometry[i].set(places[i]);
    }
    scene->clip.clip.set(true);
    scene->fade.opacity.set(1.0f);
    scene->globals = Rc<SharedWindowAdapter>::make(ItemTreeWeak(scene.downgrade()));
    (*scene->globals)->attach(adapter);
    return scene;
}

// "scene:3" for item 3 of the scene, "row1:0" for the root of row 1.
inline std::string dirty_item_name(const ItemRc& item) {
    if (auto row = item.item_tree().downcast<DirtyRow>()) {
        return "row" + std::to_string((*row)->row) + ":" + std::to_string(item.index());
    }
    return "scene:" + std::to_string(item.index());
}

} // namespace korva::testing
