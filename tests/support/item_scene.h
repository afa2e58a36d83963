// Test support for the built-in items and item geometry: a window of built-in items whose
// geometry the test sets, a repeated row inside its flickable, a popup declared by the window,
// and an item renderer that records what items ask of it. The window adapter the scene is
// shown in is the test's (support/test_window_adapter.h).
//
//     0 WindowItem window
//       1 Clip clip
//         4 Flickable flickable
//           7 Empty content
//             8 Rectangle row
//             9 rows (dynamic 0): RowScene instances
//       2 Transform transform
//         5 Rectangle rotated
//       3 Clip visibility_clip
//         6 TouchArea touch
#pragma once

#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/box_shadow.h"
#include "core/items/clip.h"
#include "core/items/empty.h"
#include "core/items/flickable.h"
#include "core/items/layer.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"
#include "core/items/text_input.h"
#include "core/items/touch_area.h"
#include "core/items/transform.h"
#include "core/items/window_item.h"
#include "core/rendering/item_renderer.h"
#include "support/item_tree_shapes.h"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace korva::testing {

// A repeated row: a root rectangle with a label inside.
struct RowScene {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    // Position in the repeater's list, written by ListedInstances::ensure_updated when it creates
    // the instance; subtree_index hands it on.
    std::uint32_t row = 0;
    Rectangle root;
    Rectangle label;
    // Indexed by node: 0 is the root, 1 the label. Entries hold default rectangles until a test
    // fills them in.
    std::array<LogicalRect, 2> geometry{};

    // The arguments of item_node are child count, first child, parent and item index. The label
    // has no children, so its 2 is merely the index past the last node.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(RowScene, root), KORVA_ITEM(RowScene, label)};
    }
    std::uint32_t subtree_index() const { return row; }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }
};

// Nodes are numbered level by level so that siblings sit next to each other, since a node stores
// only its first child and a count. Inserting an item therefore means shifting indices in
// item_tree, item_array and geometry together.
struct WindowScene {
    ItemTreeWeak self_weak;
    WindowItem window;
    Clip clip;
    Transform transform;
    Clip visibility_clip;
    Flickable flickable;
    Rectangle rotated;
    TouchArea touch;
    Empty content;
    Rectangle row;
    ListedInstances<RowScene> rows;
    std::array<LogicalRect, 10> geometry{};
    WindowAdapter* adapter = nullptr;

    // Content, for example, is item_node(2, 8, 4, 7): two children from node 8 on, parent 4, item
    // 7. The rows node is dynamic_node(0, 7): entry 0 of dynamic_nodes, parent 7.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(1, 4, 0, 1), // 1 clip
        ItemTreeNode::item_node(1, 5, 0, 2), // 2 transform
        ItemTreeNode::item_node(1, 6, 0, 3), // 3 visibility clip
        ItemTreeNode::item_node(1, 7, 1, 4), // 4 flickable
        ItemTreeNode::item_node(0, 6, 2, 5), // 5 rotated
        ItemTreeNode::item_node(0, 7, 3, 6), // 6 touch
        ItemTreeNode::item_node(2, 8, 4, 7), // 7 content
        ItemTreeNode::item_node(0, 9, 7, 8), // 8 row
        ItemTreeNode::dynamic_node(0, 7),    // 9 rows
    };
    // The order must match the last argument of each item_node. There are nine entries for ten
    // nodes because the dynamic node has no item of its own.
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(WindowScene, window),    KORVA_ITEM(WindowScene, clip),
            KORVA_ITEM(WindowScene, transform), KORVA_ITEM(WindowScene, visibility_clip),
            KORVA_ITEM(WindowScene, flickable), KORVA_ITEM(WindowScene, rotated),
            KORVA_ITEM(WindowScene, touch),     KORVA_ITEM(WindowScene, content),
            KORVA_ITEM(WindowScene, row),
        };
    }
    // Tied by reference, so updates reach the scene's own list. The position in the tuple is the
    // number that dynamic_node names, here 0.
    auto dynamic_nodes() { return std::tie(rows); }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }
    // With no adapter set, out keeps what the caller put in it; the bool is ignored.
    void window_adapter(bool, WindowAdapter*& out) const {
        if (adapter != nullptr) {
            out = adapter;
        }
    }
};

// A popup declared by the window: a window item holding one rectangle.
struct PopupScene {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    WindowItem root;
    Rectangle entry;
    std::array<LogicalRect, 2> geometry{};

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PopupScene, root), KORVA_ITEM(PopupScene, entry)};
    }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }
};

using WindowSceneRc = VRc<ItemTreeVTable, WindowScene>;

// Records every call as "operation" or "operation detail"; visit_clip answers clip_answer.
struct RecordingRenderer {
    std::vector<std::string> calls;
    RenderingResult clip_answer = RenderingResult::ContinueRenderingChildren;
    // What the drawing operations were handed.
    const void* item = nullptr;
    LogicalSize size;
    LogicalRect combined_clip;
    LogicalBorderRadius combined_radius;
    // A width of -1 shows that combine_clip has not run yet, which a starting value of 0 could not
    // tell from a clip without a border.
    LogicalLength combined_border_width{-1};

    ItemRendererRef as_ref() { return ItemRendererRef::of(*this); }

    // Item and size are overwritten each time, so they describe the latest drawing or visit, while
    // calls keeps the whole sequence. The item is held as a bare address, enough to check its
    // identity against a scene's field.
    void seen(std::string call, const void* drawn, LogicalSize drawn_size) {
        calls.push_back(std::move(call));
        item = drawn;
        size = drawn_size;
    }

    void draw_rectangle(RenderRectangleRef r, const ItemRc&, LogicalSize s) {
        seen("draw_rectangle", r.as_ptr(), s);
    }
    void draw_border_rectangle(RenderBorderRectangleRef r, const ItemRc&, LogicalSize s) {
        seen("draw_border_rectangle", r.as_ptr(), s);
    }
    void draw_window_background(RenderRectangleRef r, const ItemRc&, LogicalSize s) {
        seen("draw_window_background", r.as_ptr(), s);
    }
    void draw_image(RenderImageRef r, const ItemRc&, LogicalSize s) {
        seen("draw_image", r.as_ptr(), s);
    }
    void draw_text(RenderTextRef r, const ItemRc&, LogicalSize s) {
        seen("draw_text", r.as_ptr(), s);
    }
    void draw_text_input(const TextInput& i, const ItemRc&, LogicalSize s) {
        seen("draw_text_input", &i, s);
    }
    void draw_box_shadow(const BoxShadow& i, const ItemRc&, LogicalSize s) {
        seen("draw_box_shadow", &i, s);
    }
    RenderingResult visit_opacity(const Opacity& i, const ItemRc&, LogicalSize s) {
        seen("visit_opacity", &i, s);
        return RenderingResult::ContinueRenderingChildren;
    }
    RenderingResult visit_layer(const Layer& i, const ItemRc&, LogicalSize s) {
        seen("visit_layer", &i, s);
        return RenderingResult::ContinueRenderingChildren;
    }
    RenderingResult visit_clip(const Clip& i, const ItemRc&, LogicalSize s) {
        seen("visit_clip", &i, s);
        return clip_answer;
    }
    // Stores the rectangle as given, without intersecting it with the earlier one, and returns
    // true even for an empty one. Item and size stay those of the last drawing or visit.
    bool combine_clip(LogicalRect rect, LogicalBorderRadius radius, LogicalLength border_width) {
        calls.push_back("combine_clip");
        combined_clip = rect;
        combined_radius = radius;
        combined_border_width = border_width;
        return true;
    }
    // Answers with the last rectangle given to combine_clip, or the default one before that.
    // restore_state does not bring an older clip back.
    LogicalRect get_current_clip() { return combined_clip; }
    // The cast to int drops the fraction towards zero, which keeps the text easy to compare:
    // (12.9, -3.5) is recorded as "translate 12,-3".
    void translate(LogicalVector v) {
        calls.push_back("translate " + std::to_string(static_cast<int>(v.x)) + "," +
                        std::to_string(static_cast<int>(v.y)));
    }
    // Stays the default transform whatever translate, rotate and scale were called with; those
    // only leave entries in calls.
    LogicalTransform current_transform() { return {}; }
    void rotate(float angle) {
        calls.push_back("rotate " + std::to_string(static_cast<int>(angle)));
    }
    void scale(float x, float y) {
        calls.push_back("scale " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
    }
    void apply_opacity(float) { calls.push_back("apply_opacity"); }
    bool global_alpha_transparent() { return false; }
    // No stack lies behind save_state and restore_state, so whether they balance can be judged
    // only from the order of the entries.
    void save_state() { calls.push_back("save_state"); }
    void restore_state() { calls.push_back("restore_state"); }
    float scale_factor() { return 1; }
    void draw_cached_pixmap(const ItemRc&, CachedPixmapSource) {
        calls.push_back("draw_cached_pixmap");
    }
    void draw_string(std::string_view, const FontRequest&, Color) {
        calls.push_back("draw_string");
    }
    void draw_image_direct(const Image&) { calls.push_back("draw_image_direct"); }
    // Leaves no entry in calls and gives each item its own geometry with the same flag, whatever
    // clip was combined before.
    ItemFilterResult filter_item(const ItemRc& item_rc, WindowAdapter&) {
        return {item_rc.geometry(), true};
    }
    WindowInner& window() { return *reinterpret_cast<WindowInner*>(this); }
};

} // namespace korva::testing
