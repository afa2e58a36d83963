// Pages as the UI compiler generates them from demo/ui/*.kui, hosted as the main window hosts
// pages (page_hosts.kui), beside the hand-written classes in the hand-written page host: the
// same node arrays and item types, the same geometry, property values, layout constraints,
// class sizes and pixels.
#include "core/item_tree/item_rc.h"
#include "core/items/rectangle.h"
#include "core/properties/dependency_list.h"
#include "demo/page_frame.h"
#include "page_frame.h"
#include "page_hosts.h"
#include "support/page_host.h"
#include "support/scene_frame.h"
#include "support/test_window_adapter.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>

namespace korva {
namespace {

using test_support::Frame;

// The frame and one item filling its content area, by hand.
struct FramedPage {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<SharedGlobalsRc> globals;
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

void use_embedded_fonts(WindowAdapter& adapter) {
    register_embedded_fonts(adapter.renderer());
    adapter.downcast<testing::TestWindowAdapter>()->test_renderer().measure_item =
        &testing::measure_in_embedded_fonts;
}

// Both node arrays and item tables, entry by entry.
template <typename Made, typename Written>
void expect_same_tree() {
    constexpr auto made_items = Made::item_array();
    constexpr auto written_items = Written::item_array();
    static_assert(made_items.size() == written_items.size());
    static_assert(std::size(Made::item_tree) == std::size(Written::item_tree));
    for (std::size_t i = 0; i < made_items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made_items[i].vtable, written_items[i].vtable);
    }
    for (std::size_t i = 0; i < std::size(Made::item_tree); ++i) {
        SCOPED_TRACE(i);
        const ItemTreeNode& made = Made::item_tree[i];
        const ItemTreeNode& written = Written::item_tree[i];
        ASSERT_EQ(made.is_item(), written.is_item());
        if (made.is_item()) {
            EXPECT_EQ(made.item.children_count, written.item.children_count);
            // Where a node without children would have them says nothing.
            if (written.item.children_count != 0) {
                EXPECT_EQ(made.item.children_index, written.item.children_index);
            }
            EXPECT_EQ(made.item.parent_index, written.item.parent_index);
            EXPECT_EQ(made.item.item_array_index, written.item.item_array_index);
        } else {
            EXPECT_EQ(made.dynamic_tree.index, written.dynamic_tree.index);
            EXPECT_EQ(made.dynamic_tree.parent_index, written.dynamic_tree.parent_index);
        }
    }
}

Frame frame_of(const ItemTreeRc& root) {
    Frame drawn(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
    test_support::render_frame(root, drawn);
    return drawn;
}

bool is_constant(const PropertyHandle& handle) {
    return detail::is_constant_head_word(handle.dependencies());
}

// A generated host and the hand-written one, each showing its page.
template <typename GeneratedHost, typename GeneratedInner, typename HandWrittenPage>
class PageComparison : public ::testing::Test {
protected:
    static bool use_test_windows() {
        testing::use_page_area_windows();
        GeneratedInner::on_window_adapter_created = &use_embedded_fonts;
        return true;
    }

    // The page instance, once the hosts' windows have instantiated their trees.
    ItemTreeRc made_page() const {
        settle();
        return ItemTreeRc(*host_inner().page.instance_at(0));
    }
    ItemTreeRc written_page() const {
        settle();
        return (*hand_written)->shown_rc();
    }
    auto& made() const { return **host_inner().page.instance_at(0); }
    HandWrittenPage& written() const { return (*hand_written)->shown(); }

    void settle() const {
        (*host_inner().globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
        (*(*hand_written)->globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
    }
    auto& host_inner() const { return const_cast<GeneratedInner&>(*generated.component()); }
    void expect_same_geometry() const {
        const ItemTreeRc made_rc = made_page();
        const ItemTreeRc written_rc = written_page();
        const std::size_t count = made_rc.vtable()->get_item_tree(made_rc.borrow()).len;
        ASSERT_EQ(count, written_rc.vtable()->get_item_tree(written_rc.borrow()).len);
        for (std::uint32_t node = 0; node < count; ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(made_rc, node).geometry(), ItemRc(written_rc, node).geometry());
        }
    }
    void expect_same_pixels() const {
        settle();
        const Frame made_frame = frame_of(ItemTreeRc(generated.component()));
        const Frame written_frame = frame_of(ItemTreeRc(*hand_written));
        const test_support::PaintedArea painted =
            test_support::painted_area(made_frame, made_frame.at(0, 0));
        EXPECT_GT(painted.count, 1000u);
        EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
    }

    bool windows_ready = use_test_windows();
    std::optional<testing::PageHostRc<HandWrittenPage>> hand_written =
        testing::make_page_host<HandWrittenPage>();
    GeneratedHost generated = GeneratedHost::create().unwrap();
};

using generated::FramedPageHostPage;
using FramedPageTest =
    PageComparison<generated::FramedPageHost, generated::FramedPageHostInner, FramedPage>;

TEST(GeneratedPageSizeTest, TheClassesAreNoLargerThanTheHandWrittenOnes) {
    EXPECT_EQ(sizeof(generated::PageFrame), sizeof(PageFrame));
    EXPECT_EQ(sizeof(FramedPageHostPage), sizeof(FramedPage));
}

TEST_F(FramedPageTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<FramedPageHostPage, FramedPage>();
    expect_same_tree<generated::FramedPageHostInner, testing::PageHost<FramedPage>>();
}

TEST_F(FramedPageTest, EveryItemHasTheHandWrittenGeometry) {
    expect_same_geometry();
    EXPECT_EQ(ItemRc(made_page(), PageFrame::CONTENT).geometry(),
              (LogicalRect{{0, 45}, {432, 227}}));
}

TEST_F(FramedPageTest, ConstantsAreSetAndMarkedConstantAsByHand) {
    const generated::PageFrame& made_frame = made().page;
    const PageFrame& written_frame = written().frame;
    EXPECT_EQ(made_frame.title_text.text.get(), written_frame.title.text.get());
    EXPECT_EQ(made_frame.title_text.color.get(), written_frame.title.color.get());
    EXPECT_EQ(made_frame.title_text.font_size.get(), written_frame.title.font_size.get());
    EXPECT_EQ(made_frame.header.background.get(), written_frame.header.background.get());
    EXPECT_EQ(made_frame.separator.background.get(), written_frame.separator.background.get());
    EXPECT_EQ(made_frame.touch_area.enabled.get(), written_frame.touch_area.enabled.get());
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {made_frame.touch_area.enabled.handle(), written_frame.touch_area.enabled.handle()},
        {made_frame.header.background.handle(), written_frame.header.background.handle()},
        {made_frame.title_text.color.handle(), written_frame.title.color.handle()},
        {made_frame.title_text.font_size.handle(), written_frame.title.font_size.handle()},
        {made_frame.title_text.text.handle(), written_frame.title.text.handle()},
        {made_frame.separator.background.handle(), written_frame.separator.background.handle()},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
}

TEST_F(FramedPageTest, LayoutConstraintsAreTheHandWrittenOnes) {
    const ItemTreeRc made_rc = made_page();
    const ItemTreeRc written_rc = written_page();
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made().page.layout_info(orientation), written().frame.layout_info(orientation));
        EXPECT_EQ(made_rc.vtable()->layout_info(made_rc.borrow(), orientation),
                  written_rc.vtable()->layout_info(written_rc.borrow(), orientation));
    }
}

TEST_F(FramedPageTest, TheFramesAreTheHandWrittenPixels) {
    expect_same_pixels();
}

} // namespace
} // namespace korva
