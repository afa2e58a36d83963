// PageFrame: the first six items of every page of the panel, a sub-component at the top of the
// page's own tree. A touch area under everything catches the touches that nothing on the page
// takes, so that they never reach what lies beneath the page; a white header shows the page's
// title above a thin separator line; the content area below it holds the page's own items.
//
//   node  item       parent  x, y, width, height                 values
//   0     Empty      none    0, 0, page size                     the page root
//   1     TouchArea  0       0, 0, page size                     enabled, no handler
//   2     Rectangle  0       0, L[0], page width, 45             white
//   3     Empty      0       0, L[2], page width, L[3]           the content area
//   4     SimpleText 2       12, (45 - text height) / 2, natural 0xff473f74, size 22, the title
//   5     Rectangle  2       0, 44, page width, 1                0xffe2e8f0
//
// L is the page's vertical layout cache: the header, fixed at 45, above the content area, which
// takes the rest of the page's height.
//
// A page fills the item that holds it: a page is a conditional component, and its size is the
// size of the item that holds its conditional (the page area). A page class writes its nodes
// with page_item_tree (the content area's children start at FIRST_CONTENT_NODE), lists the
// frame's items first with KORVA_PAGE_FRAME_ITEMS, calls init from its setup before its own
// bindings, and answers item_geometry and layout_info for nodes 0 to 5 through the frame:
//
//     static constexpr auto item_tree = PageFrame::page_item_tree(1, std::array{
//         ItemTreeNode::item_node(0, 7, PageFrame::CONTENT, 6), // 6 the page's one item
//     });
//     static constexpr auto item_array() {
//         return std::array{KORVA_PAGE_FRAME_ITEMS(MyPage, frame), KORVA_ITEM(MyPage, item)};
//     }
//     void setup(const VRc<ItemTreeVTable, MyPage>& self) {
//         frame.init(map_part(self, &MyPage::frame), "My page");
//         ...
//     }
#pragma once

#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/item_tree_node.h"
#include "core/items/empty.h"
#include "core/items/rectangle.h"
#include "core/items/text.h"
#include "core/items/touch_area.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The item array entries of the frame of a page class whose PageFrame member is `frame`, in the
// frame's item order.
#define KORVA_PAGE_FRAME_ITEMS(Class, frame)                                                       \
    KORVA_ITEM(Class, frame.root), KORVA_ITEM(Class, frame.touch_area),                            \
        KORVA_ITEM(Class, frame.header), KORVA_ITEM(Class, frame.content),                         \
        KORVA_ITEM(Class, frame.title), KORVA_ITEM(Class, frame.separator)

namespace korva {

struct PageFrame {
    enum Node : std::uint32_t {
        ROOT = 0,
        TOUCH_AREA = 1,
        HEADER = 2,
        CONTENT = 3,
        TITLE = 4,
        SEPARATOR = 5,
    };
    static constexpr std::uint32_t NODE_COUNT = 6;
    static constexpr std::uint32_t FIRST_CONTENT_NODE = NODE_COUNT;

    static constexpr float HEADER_HEIGHT = 45;
    static constexpr float TITLE_X = 12;
    static constexpr float TITLE_FONT_SIZE = 22;
    static constexpr Color HEADER_BACKGROUND = Color::from_argb_encoded(0xffffffff);
    static constexpr Color TITLE_COLOR = Color::from_argb_encoded(0xff473f74);
    static constexpr Color SEPARATOR_COLOR = Color::from_argb_encoded(0xffe2e8f0);

    // The node array of a page: the frame's six nodes, then the page's own, whose first
    // content_children nodes are the children of the content area.
    template <std::size_t N>
    static constexpr std::array<ItemTreeNode, NODE_COUNT + N>
    page_item_tree(std::uint32_t content_children, const std::array<ItemTreeNode, N>& page_nodes) {
        constexpr std::uint32_t end = NODE_COUNT + N;
        std::array<ItemTreeNode, NODE_COUNT + N> nodes{
            ItemTreeNode::item_node(3, 1, ROOT, 0),
            ItemTreeNode::item_node(0, TITLE, ROOT, 1),
            ItemTreeNode::item_node(2, TITLE, ROOT, 2),
            ItemTreeNode::item_node(content_children,
                                    content_children == 0 ? end : FIRST_CONTENT_NODE, ROOT, 3),
            ItemTreeNode::item_node(0, FIRST_CONTENT_NODE, HEADER, 4),
            ItemTreeNode::item_node(0, FIRST_CONTENT_NODE, HEADER, 5),
        };
        for (std::size_t i = 0; i < N; ++i) {
            nodes[NODE_COUNT + i] = page_nodes[i];
        }
        return nodes;
    }

    Empty root;
    TouchArea touch_area;
    Rectangle header;
    Empty content;
    SimpleText title;
    Rectangle separator;

    // The page's size: the size of the item that holds the page.
    Property<LogicalLength> width;
    Property<LogicalLength> height;
    // L: (y, height) of the header and of the content area.
    Property<SharedVector<float>> layout_cache;

    SubComponentLink<PageFrame> link;

    void init(const VRcMapped<ItemTreeVTable, PageFrame>& self_rc, std::string_view title_text);

    // The geometry of nodes 0 to 5; none for the page's own nodes.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
    // The page's constraints: the header and the content area stacked.
    LayoutInfo layout_info(Orientation orientation) const;

    // The content area, relative to the page: where the page's own items live.
    LogicalRect content_geometry() const;
    LogicalSize size() const { return {width.get().get(), height.get().get()}; }

    // Bindings.
    LogicalSize holder_size() const;
    LogicalLength holder_width() const { return LogicalLength(holder_size().width); }
    LogicalLength holder_height() const { return LogicalLength(holder_size().height); }
    SharedVector<float> solve_layout() const;
    LogicalLength title_width() const;
    LogicalLength title_height() const;
};

} // namespace korva
