// HomePage: the page the panel starts on, a conditional component of the page switcher. Beside
// a column of two large action tiles ("Copy" and "Scan"), the live print queue scrolls in a
// flickable: one card per job, updated as the print simulation advances.
//
//   node  item        parent  role
//   0-5   the page frame, titled "Printer"
//   6     Empty       3       the action column: its tiles' width, the content's height
//   7     Flickable   3       the queue viewport, taking the rest of the content's width
//   8     dynamic 0   6       the action tiles over `actions` (ActionButton)
//   9     Empty       7       the queue list, the flickable's content
//   10    dynamic 1   9       the queue rows over `jobs` (NarrowPrintQueueElement)
//
// The content area lays the column and the viewport out in a row, 4 pixels apart and 4 from
// the sides; the column spreads its tiles around its height, 8 pixels apart at least; the
// queue list stacks its rows from the top, 8 pixels apart and 8 from its edges, and is as high
// as its rows need, which is what the flickable scrolls over.
#pragma once

#include "core/base/shared_vector.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeater.h"
#include "core/items/empty.h"
#include "core/items/flickable.h"
#include "core/layout/box_layout.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/models/model_rc.h"
#include "core/properties/property.h"
#include "demo/action_button.h"
#include "demo/narrow_print_queue_element.h"
#include "demo/page_frame.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

namespace korva {

struct HomePage {
    enum Node : std::uint32_t {
        ACTION_COLUMN = 6,
        QUEUE_VIEWPORT = 7,
        ACTION_BUTTONS = 8,
        QUEUE_LIST = 9,
        QUEUE_ROWS = 10,
    };

    static constexpr float CONTENT_SPACING = 4;
    static constexpr Padding CONTENT_PADDING{4, 4};
    static constexpr float ACTION_SPACING = 8;
    static constexpr float QUEUE_LIST_SPACING = 8;
    static constexpr float QUEUE_LIST_PADDING = 8;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;

    PageFrame frame;
    Empty action_column;
    Flickable queue_viewport;
    Empty queue_list;
    Repeater<ActionButton> action_buttons;
    Repeater<NarrowPrintQueueElement> queue_rows;

    Property<ModelRc<PageAction>> actions;
    Property<ModelRc<described::PrinterQueueItem>> jobs;
    // (x, width) of the action column and of the queue viewport in the content area.
    Property<SharedVector<float>> content_cache;
    // (y, height) of each action tile in the column.
    Property<SharedVector<float>> action_column_cache;
    // (y, height) of each queue row in the list.
    Property<SharedVector<float>> queue_list_cache;

    static constexpr auto item_tree = PageFrame::page_item_tree(
        2, std::array{
               ItemTreeNode::item_node(1, 8, PageFrame::CONTENT, 6), // 6 action column
               ItemTreeNode::item_node(1, 9, PageFrame::CONTENT, 7), // 7 queue viewport
               ItemTreeNode::dynamic_node(0, ACTION_COLUMN),         // 8 action tiles
               ItemTreeNode::item_node(1, 10, QUEUE_VIEWPORT, 8),    // 9 queue list
               ItemTreeNode::dynamic_node(1, QUEUE_LIST),            // 10 queue rows
           });
    static constexpr auto item_array() {
        return std::array{KORVA_PAGE_FRAME_ITEMS(HomePage, frame),
                          KORVA_ITEM(HomePage, action_column), KORVA_ITEM(HomePage, queue_viewport),
                          KORVA_ITEM(HomePage, queue_list)};
    }
    auto dynamic_nodes() { return std::tie(action_buttons, queue_rows); }

    void setup(const VRc<ItemTreeVTable, HomePage>& self);

    LogicalRect item_geometry(std::uint32_t node) const;
    LayoutInfo layout_info(Orientation orientation) const { return frame.layout_info(orientation); }

    // Bindings.
    ModelRc<PageAction> action_model() const;
    ModelRc<described::PrinterQueueItem> queue_jobs() const;
    ModelRc<PageAction> repeated_actions() const { return actions.get(); }
    ModelRc<described::PrinterQueueItem> repeated_jobs() const { return jobs.get(); }
    SharedVector<float> solve_content() const;
    SharedVector<float> solve_action_column() const;
    SharedVector<float> solve_queue_list() const;
    LogicalLength viewport_width() const;
    LogicalLength queue_list_height() const;
};

} // namespace korva
