// InkPage: the ink levels, a conditional component of the page switcher. One vertical bar per
// ink, side by side in a box in the middle of the content area; the bars start empty and grow
// to their levels once the page has loaded, 30 ms after it opened, so that the growth plays on
// every visit.
//
//   node  item       parent  role
//   0-5   the page frame, titled "Ink Level"
//   6     Empty      3       the bars box: 60 % of the page's width, 82 % of the content's
//                            height, centred in the content area
//   7     dynamic 0  6       the bars over PrinterState.ink_levels (InkBar)
//
// The box lays its bars out in a row that fills it, 5 % of its width apart.
#pragma once

#include "core/base/shared_vector.h"
#include "core/components/declared_timer.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeater.h"
#include "core/items/empty.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/models/model_rc.h"
#include "core/properties/property.h"
#include "demo/ink_bar.h"
#include "demo/page_frame.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

namespace korva {

struct InkPage {
    enum Node : std::uint32_t { BARS_BOX = 6, INK_BARS = 7 };

    static constexpr float BOX_WIDTH_FRACTION = 0.6f;
    static constexpr float BOX_HEIGHT_FRACTION = 0.82f;
    static constexpr float SPACING_FRACTION = 0.05f;
    static constexpr std::int64_t LOAD_DELAY_MILLIS = 30;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;

    PageFrame frame;
    Empty bars_box;
    Repeater<InkBar> ink_bars;

    Property<bool> loaded{false};
    // Fires once, LOAD_DELAY_MILLIS after the page opened, and sets loaded.
    DeclaredTimer load_timer;
    // (x, width) of each bar in the box.
    Property<SharedVector<float>> bars_cache;

    static constexpr auto item_tree = PageFrame::page_item_tree(
        1, std::array{
               ItemTreeNode::item_node(1, 7, PageFrame::CONTENT, 6), // 6 bars box
               ItemTreeNode::dynamic_node(0, BARS_BOX),              // 7 bars
           });
    static constexpr auto item_array() {
        return std::array{KORVA_PAGE_FRAME_ITEMS(InkPage, frame), KORVA_ITEM(InkPage, bars_box)};
    }
    auto dynamic_nodes() { return std::tie(ink_bars); }

    void setup(const VRc<ItemTreeVTable, InkPage>& self);
    // After construction: the load timer starts.
    void init();
    void update_timers() { load_timer.update(); }

    LogicalRect item_geometry(std::uint32_t node) const;
    LayoutInfo layout_info(Orientation orientation) const { return frame.layout_info(orientation); }

    // The bars box, relative to the content area.
    LogicalRect bars_box_geometry() const;

    // Bindings and handlers.
    ModelRc<described::InkLevel> ink_levels() const;
    SharedVector<float> solve_bars() const;
    void load_timer_triggered();
};

} // namespace korva
