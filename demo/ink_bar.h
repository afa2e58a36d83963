// InkBar: one bar of the ink page, a repeated component over the ink levels. A rounded outline
// in the track's grey with a thin track line down its middle, and the ink's colour filling it
// from the bottom, clipped to the rounded inside of the outline.
//
//   node  item                  parent  x, y, width, height               values
//   0     Empty                 none    bars layout, 0, its width, W      the cell
//   1     Empty                 0       0, 0, the cell's size             the bar
//   2     Rectangle             1       (w - 2) / 2, 0, 2, the bar's h    the track, 0xffbdc0d1
//   3     BasicBorderRectangle  1       0, 0, the bar's size              the outline: 0xffbdc0d1,
//                                                                         width 2, radius w / 2
//   4     Clip                  1       0, 0, the bar's size              rounded: radius w / 2,
//                                                                         border width 2
//   5     BasicBorderRectangle  4       0, h - fill, w, fill              the ink, the row's
//                                                                         colour
//
// Two states follow the page's `loaded`: state 1 while the page is loading, with a 2-pixel
// fill, and state 0 once it has loaded, with the ink's level of the bar's height. The fill
// grows from one to the other when the page has loaded, and shrinks back quickly when it goes
// back to loading.
//
// The ink is a plain rectangle: the clip's rounded inside, which follows the outline's inner
// edge, gives it its rounded bottom and keeps it inside the outline at every height.
#pragma once

#include "core/animations/animated_binding.h"
#include "core/animations/state_binding.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/graphics/color.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/items/border_rectangle.h"
#include "core/items/clip.h"
#include "core/items/empty.h"
#include "core/items/rectangle.h"
#include "core/layout/layout_cache.h"
#include "core/properties/property.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>

namespace korva {

struct InkBar {
    enum Node : std::uint32_t { ROOT = 0, BAR = 1, TRACK = 2, OUTLINE = 3, CLIP = 4, FILL = 5 };
    enum State : std::int32_t { LOADED = 0, LOADING = 1 };

    static constexpr Color TRACK_COLOR = Color::from_argb_encoded(0xffbdc0d1);
    static constexpr float OUTLINE_WIDTH = 2;
    static constexpr float TRACK_WIDTH = 2;
    static constexpr float LOADING_FILL_HEIGHT = 2;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    RepeatedRow<described::InkLevel> repeated;

    Empty root;
    Empty bar;
    Rectangle track;
    BasicBorderRectangle outline;
    Clip clip;
    BasicBorderRectangle fill;

    Property<StateInfo> state;
    Property<LogicalLength> fill_height;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 cell
        ItemTreeNode::item_node(3, 2, 0, 1), // 1 bar
        ItemTreeNode::item_node(0, 5, 1, 2), // 2 track
        ItemTreeNode::item_node(0, 5, 1, 3), // 3 outline
        ItemTreeNode::item_node(1, 5, 1, 4), // 4 clip
        ItemTreeNode::item_node(0, 6, 4, 5), // 5 ink
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(InkBar, root),  KORVA_ITEM(InkBar, bar),
                          KORVA_ITEM(InkBar, track), KORVA_ITEM(InkBar, outline),
                          KORVA_ITEM(InkBar, clip),  KORVA_ITEM(InkBar, fill)};
    }

    void setup(const VRc<ItemTreeVTable, InkBar>& self);

    LogicalRect item_geometry(std::uint32_t node) const;

    // The animation of the fill for a change into the state: slow growth out of loading, a
    // quick drop into it, none otherwise; each starting when the state changed.
    static AnimationDetails fill_animation_for(const StateInfo& info);

    // Bindings.
    std::int32_t current_state() const;
    LogicalLength target_fill_height() const;
    AnimationDetails fill_animation() const { return fill_animation_for(state.get()); }
    LogicalLength half_width() const;
    Brush ink() const { return repeated.model_data.get().color; }

private:
    LayoutCell bars_cell() const;
    LogicalSize size() const;
};

} // namespace korva
