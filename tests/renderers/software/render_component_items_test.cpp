#include "core/items/clip.h"
#include "core/items/empty.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"
#include "renderers/software/render_component_items.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace korva {
namespace {

using testing::ListedInstances;
using testing::RowScene;
using Calls = std::vector<std::string>;

//     0 Empty root
//       1 Rectangle first
//       2 Clip clip
//         4 Rectangle inner
//       3 Opacity opacity
//         5 Rectangle faded
//         6 rows (dynamic 0): RowScene instances, a rectangle with a label
struct WalkScene {
    ItemTreeWeak self_weak;
    Empty root;
    Rectangle first;
    Clip clip;
    Opacity opacity;
    Rectangle inner;
    Rectangle faded;
    ListedInstances<RowScene> rows;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0), ItemTreeNode::item_node(0, 4, 0, 1),
        ItemTreeNode::item_node(1, 4, 0, 2), ItemTreeNode::item_node(2, 5, 0, 3),
        ItemTreeNode::item_node(0, 5, 2, 4), ItemTreeNode::item_node(0, 7, 3, 5),
        ItemTreeNode::dynamic_node(0, 3),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(WalkScene, root),  KORVA_ITEM(WalkScene, first),
                          KORVA_ITEM(WalkScene, clip),  KORVA_ITEM(WalkScene, opacity),
                          KORVA_ITEM(WalkScene, inner), KORVA_ITEM(WalkScene, faded)};
    }
    auto dynamic_nodes() { return std::tie(rows); }
    // Item n sits at (n, 10 n) in its parent.
    LogicalRect item_geometry(std::uint32_t index) const {
        const auto n = static_cast<float>(index);
        return {{n, 10 * n}, {50, 50}};
    }
};

// Records the walk. Items in `rejected` are not to be drawn; from the items in `transparent` on,
// the state's opacity is 0, until the state they were filtered in is restored.
struct WalkRecorder : testing::RecordingRenderer {
    const void* scene = nullptr; // the walked component, as opposed to its instances
    std::set<const void*> rejected;
    std::set<const void*> transparent;
    std::vector<bool> saved;
    bool alpha_zero = false;

    void save_state() {
        RecordingRenderer::save_state();
        saved.push_back(alpha_zero);
    }
    void restore_state() {
        RecordingRenderer::restore_state();
        alpha_zero = saved.back();
        saved.pop_back();
    }
    bool global_alpha_transparent() { return alpha_zero; }
    ItemFilterResult filter_item(const ItemRc& filtered, WindowAdapter&) {
        const void* address = filtered.borrow().as_ptr();
        const bool in_scene = filtered.item_tree().borrow().as_ptr() == scene;
        calls.push_back((in_scene ? "filter " : "filter row ") + std::to_string(filtered.index()));
        alpha_zero = alpha_zero || transparent.contains(address);
        return {filtered.geometry(), !rejected.contains(address)};
    }
};

// The calls one item makes: its state, its filter, its move, what it draws, its children.
Calls item(const std::string& filter, const std::string& offset, const std::string& drawn,
           std::initializer_list<Calls> children = {}) {
    Calls calls{"save_state", "filter " + filter, "translate " + offset};
    if (!drawn.empty()) {
        calls.push_back(drawn);
    }
    for (const Calls& child : children) {
        calls.insert(calls.end(), child.begin(), child.end());
    }
    calls.push_back("restore_state");
    return calls;
}

Calls component_walk(const Calls& root) {
    Calls calls{"save_state", "translate 7,3"};
    calls.insert(calls.end(), root.begin(), root.end());
    calls.push_back("restore_state");
    return calls;
}

struct Walk {
    VRc<ItemTreeVTable, WalkScene> scene = make_root_component<WalkScene>();
    WalkRecorder recorder;

    Walk() {
        scene->rows.wanted = 1;
        ensure_item_tree_instantiated(scene);
        recorder.scene = scene.borrow().as_ptr();
    }

    Calls run() {
        const Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
        render_component_items(scene, ItemRendererRef::of(recorder), {7, 3}, *adapter);
        EXPECT_TRUE(recorder.saved.empty());
        return recorder.calls;
    }
};

TEST(RenderComponentItemsTest, ParentsComeBeforeChildrenEachInsideItsOwnState) {
    Walk walk;
    const Calls row =
        item("row 0", "0,0", "draw_rectangle", {item("row 1", "0,0", "draw_rectangle")});
    EXPECT_EQ(
        walk.run(),
        component_walk(item(
            "0", "0,0", "",
            {item("1", "1,10", "draw_rectangle"),
             item("2", "2,20", "visit_clip", {item("4", "4,40", "draw_rectangle")}),
             item("3", "3,30", "visit_opacity", {item("5", "5,50", "draw_rectangle"), row})})));
}

// A rejected clip that clips, or opacity, is still asked, because it changes how its children
// are drawn; the children of a rejected item are decided on their own.
TEST(RenderComponentItemsTest, RejectedItemsAreNotDrawnButTheirChildrenAre) {
    Walk walk;
    walk.scene->clip.clip.set(true);
    walk.recorder.rejected = {&walk.scene->first, &walk.scene->clip, &walk.scene->opacity,
                              &walk.scene->rows.instances[0]->root};
    const Calls row = item("row 0", "0,0", "", {item("row 1", "0,0", "draw_rectangle")});
    EXPECT_EQ(
        walk.run(),
        component_walk(item(
            "0", "0,0", "",
            {item("1", "1,10", ""),
             item("2", "2,20", "visit_clip", {item("4", "4,40", "draw_rectangle")}),
             item("3", "3,30", "visit_opacity", {item("5", "5,50", "draw_rectangle"), row})})));
}

TEST(RenderComponentItemsTest, AnItemCanKeepItsChildrenFromBeingDrawn) {
    Walk walk;
    walk.recorder.clip_answer = RenderingResult::ContinueRenderingWithoutChildren;
    const Calls calls = walk.run();
    const Calls clip = item("2", "2,20", "visit_clip");
    EXPECT_NE(std::search(calls.begin(), calls.end(), clip.begin(), clip.end()), calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "filter 4"), 0);
}

// With the opacity at 0, neither the item nor anything below it is drawn or visited.
TEST(RenderComponentItemsTest, NothingIsDrawnOnceTheOpacityReachesZero) {
    Walk walk;
    walk.recorder.transparent = {&walk.scene->opacity};
    EXPECT_EQ(
        walk.run(),
        component_walk(item("0", "0,0", "",
                            {item("1", "1,10", "draw_rectangle"),
                             item("2", "2,20", "visit_clip", {item("4", "4,40", "draw_rectangle")}),
                             item("3", "3,30", "")})));
}

} // namespace
} // namespace korva
