// A page of the page frame's own kind, written by hand: the frame's six items and one item
// that fills its content area, as the main window's pages place their content.
#pragma once

#include "core/items/rectangle.h"
#include "demo/page_frame.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>

namespace korva::test_support {

struct FramedPage {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    PageFrame frame;
    Rectangle filling;

    static constexpr std::uint32_t FILLING = PageFrame::FIRST_CONTENT_NODE;
    static constexpr auto item_tree = PageFrame::page_item_tree(
        1, std::array{ItemTreeNode::item_node(0, 7, PageFrame::CONTENT, 6)});
    static constexpr auto item_array() {
        return std::array{KORVA_PAGE_FRAME_ITEMS(FramedPage, frame),
                          KORVA_ITEM(FramedPage, filling)};
    }
    void setup(const VRc<ItemTreeVTable, FramedPage>& self) {
        frame.init(map_part(self, &FramedPage::frame), "Framed");
    }
    LogicalRect item_geometry(std::uint32_t node) const {
        if (const std::optional<LogicalRect> in_frame = frame.item_geometry(node)) {
            return *in_frame;
        }
        return node == FILLING ? LogicalRect::from_size(frame.content_geometry().size)
                               : LogicalRect{};
    }
    LayoutInfo layout_info(Orientation orientation) const { return frame.layout_info(orientation); }
};

} // namespace korva::test_support
