// PositionPage: the second step of the scan and copy flows (ScanPositionPage,
// CopyPositionPage), a conditional component of the main window's page area. Under the page
// frame ("Place document correctly") a picture of the document, drawn at its natural size
// centred on a 144 x 96 picture box (it overhangs the box, unclipped), with a blue L-shaped
// corner mark that blinks every 600 ms, and a "Start" button that ends the flow: back to the
// main pages, with a new job at the end of the queue. The picture area and the button area are
// the cells of a vertical box layout over the content area (padding 12 at both ends, no
// spacing, space between; 96 and 66 high), whose cache is `content_cache`.
//
// The mark's visibility clip has an empty rectangle and clips while `blink` is false, so the
// mark shows only while `blink` is true. `blink` starts true at every visit, and the timer that
// flips it stops with the page.
//
// The page fills the item that hosts it and takes the globals of its owner.
//
//   node  item                  parent  x, y, width, height
//   0-5   (page frame)
//   6     Empty                 3       12, cache[0], P - 24, 96      picture area
//   7     (PushButton button)   3       12, cache[2], P - 24, 66
//   8     Empty                 6       (P - 168) / 2 floored at 0, 0, 144, 96   picture box
//   9     ImageItem             8       (144 - w) / 2, 0, natural size; image 12
//   10    Clip                  8       0, 0, 0, 0; clip while not blink
//   11    Empty                 10      8, 10, 144, 96                guide container
//   12    Rectangle             11      0, 0, 14, 3; 0xff0000ff
//   13    Rectangle             11      0, 0, 3, 14; 0xff0000ff
//   14-17 the button's children (16: the icon, dynamic 0)
#pragma once

#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/components/declared_timer.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/clip.h"
#include "core/items/empty.h"
#include "core/items/image_item.h"
#include "core/items/rectangle.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"
#include "demo/document_flow.h"
#include "demo/page_frame.h"
#include "demo/push_button.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

namespace korva {

template <typename Flow>
struct PositionPage {
    enum Node : std::uint32_t {
        PICTURE_AREA = 6,
        BUTTON = 7,
        PICTURE_BOX = 8,
        DOCUMENT = 9,
        GUIDE_CLIP = 10,
        GUIDE = 11,
        GUIDE_HORIZONTAL = 12,
        GUIDE_VERTICAL = 13,
    };
    static constexpr Padding CONTENT_PADDING{12, 12};
    static constexpr float MARGIN = 12;
    static constexpr float PICTURE_AREA_HEIGHT = 96;
    static constexpr LogicalSize PICTURE_BOX_SIZE{144, 96};
    static constexpr std::int64_t BLINK_INTERVAL_MILLIS = 600;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;

    PageFrame frame;
    Empty picture_area;
    PushButton button;
    Empty picture_box;
    ImageItem document;
    Clip guide_clip;
    Empty guide;
    Rectangle guide_horizontal;
    Rectangle guide_vertical;

    Property<bool> blink{true};
    DeclaredTimer blink_timer;
    Property<SharedVector<float>> content_cache;

    static constexpr auto item_tree = PageFrame::page_item_tree(
        2, std::array{
               ItemTreeNode::item_node(1, 8, PageFrame::CONTENT, 6),  // 6 picture area
               ItemTreeNode::item_node(4, 14, PageFrame::CONTENT, 7), // 7 button area
               ItemTreeNode::item_node(2, 9, 6, 8),                   // 8 picture box
               ItemTreeNode::item_node(0, 11, 8, 9),                  // 9 document
               ItemTreeNode::item_node(1, 11, 8, 10),                 // 10 guide clip
               ItemTreeNode::item_node(2, 12, 10, 11),                // 11 guide container
               ItemTreeNode::item_node(0, 14, 11, 12),                // 12 guide bar, across
               ItemTreeNode::item_node(0, 14, 11, 13),                // 13 guide bar, down
               ItemTreeNode::item_node(0, 18, 7, 14),                 // 14 button background
               ItemTreeNode::item_node(0, 18, 7, 15),                 // 15 button caption
               ItemTreeNode::dynamic_node(0, 7),                      // 16 button icon
               ItemTreeNode::item_node(0, 18, 7, 16),                 // 17 button touch area
           });
    static constexpr auto item_array() {
        return std::array{
            KORVA_PAGE_FRAME_ITEMS(PositionPage, frame),
            KORVA_ITEM(PositionPage, picture_area),
            KORVA_ITEM(PositionPage, button.root),
            KORVA_ITEM(PositionPage, picture_box),
            KORVA_ITEM(PositionPage, document),
            KORVA_ITEM(PositionPage, guide_clip),
            KORVA_ITEM(PositionPage, guide),
            KORVA_ITEM(PositionPage, guide_horizontal),
            KORVA_ITEM(PositionPage, guide_vertical),
            KORVA_ITEM(PositionPage, button.background),
            KORVA_ITEM(PositionPage, button.caption),
            KORVA_ITEM(PositionPage, button.touch_area),
        };
    }
    auto dynamic_nodes() { return std::tie(button.icon_instance); }

    void setup(const VRc<ItemTreeVTable, PositionPage>& self);
    // After construction: the blink timer's trackers, and its start.
    void init();
    void update_timers() { blink_timer.update(); }
    LogicalRect item_geometry(std::uint32_t node) const;
    LayoutInfo layout_info(Orientation orientation) const { return frame.layout_info(orientation); }

    // Bindings and handlers.
    LogicalLength inner_width() const;
    bool guide_hidden() const;
    SharedVector<float> solve_content() const;
    void blink_triggered();
    void start_clicked();
};

using ScanPositionPage = PositionPage<ScanFlow>;
using CopyPositionPage = PositionPage<CopyFlow>;

extern template struct PositionPage<ScanFlow>;
extern template struct PositionPage<CopyFlow>;

} // namespace korva
