// CopiesPage: the first step of the scan and copy flows (ScanPage, CopyPage), a conditional
// component of the main window's page area. Under the page frame (titled after the flow) the
// copies card, a SpinBox showing 1, and a "Continue" button that moves the flow to its position
// page. The card and the button area are the cells of a vertical box layout over the content
// area (padding 12 at both ends, no spacing, space between; 90 and 66 high), whose cache is
// `content_cache`. The page keeps nothing across visits.
//
// The page fills the item that hosts it and takes the globals of its owner.
//
//   node  item                  parent  x, y, width, height
//   0-5   (page frame)
//   6     (SpinBox copies)      3       12, cache[0], P - 24, 90
//   7     (PushButton button)   3       12, cache[2], P - 24, 66
//   8-12  the copies card's children, 13-16 the button's (15: the icon, dynamic 0)
#pragma once

#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"
#include "demo/document_flow.h"
#include "demo/page_frame.h"
#include "demo/push_button.h"
#include "demo/spin_box.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

namespace korva {

template <typename Flow>
struct CopiesPage {
    enum Node : std::uint32_t { COPIES = 6, BUTTON = 7 };
    static constexpr Padding CONTENT_PADDING{12, 12};
    static constexpr float MARGIN = 12;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;

    PageFrame frame;
    SpinBox copies;
    PushButton button;

    Property<SharedVector<float>> content_cache;

    static constexpr auto item_tree = PageFrame::page_item_tree(
        2, std::array{
               ItemTreeNode::item_node(3, 8, PageFrame::CONTENT, 6),  // 6 copies card
               ItemTreeNode::item_node(4, 13, PageFrame::CONTENT, 7), // 7 button area
               ItemTreeNode::item_node(0, 11, 6, 8),                  // 8 card shadow
               ItemTreeNode::item_node(0, 11, 6, 9),                  // 9 card face
               ItemTreeNode::item_node(2, 11, 6, 10),                 // 10 text column
               ItemTreeNode::item_node(0, 13, 10, 11),                // 11 label
               ItemTreeNode::item_node(0, 13, 10, 12),                // 12 value
               ItemTreeNode::item_node(0, 17, 7, 13),                 // 13 button background
               ItemTreeNode::item_node(0, 17, 7, 14),                 // 14 button caption
               ItemTreeNode::dynamic_node(0, 7),                      // 15 button icon
               ItemTreeNode::item_node(0, 17, 7, 15),                 // 16 button touch area
           });
    static constexpr auto item_array() {
        return std::array{
            KORVA_PAGE_FRAME_ITEMS(CopiesPage, frame), KORVA_ITEM(CopiesPage, copies.card.root),
            KORVA_ITEM(CopiesPage, button.root),       KORVA_ITEM(CopiesPage, copies.card.shadow),
            KORVA_ITEM(CopiesPage, copies.card.face),  KORVA_ITEM(CopiesPage, copies.column),
            KORVA_ITEM(CopiesPage, copies.label),      KORVA_ITEM(CopiesPage, copies.value_text),
            KORVA_ITEM(CopiesPage, button.background), KORVA_ITEM(CopiesPage, button.caption),
            KORVA_ITEM(CopiesPage, button.touch_area),
        };
    }
    auto dynamic_nodes() { return std::tie(button.icon_instance); }

    void setup(const VRc<ItemTreeVTable, CopiesPage>& self);
    LogicalRect item_geometry(std::uint32_t node) const;
    LayoutInfo layout_info(Orientation orientation) const { return frame.layout_info(orientation); }

    // Bindings and handlers.
    LogicalLength inner_width() const;
    SharedVector<float> solve_content() const;
    void continue_clicked();
};

using ScanPage = CopiesPage<ScanFlow>;
using CopyPage = CopiesPage<CopyFlow>;

extern template struct CopiesPage<ScanFlow>;
extern template struct CopiesPage<CopyFlow>;

} // namespace korva
