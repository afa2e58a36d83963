// The page frame in a page of its own kind, hosted as the main window hosts pages: the frame's
// six items, a content item that fills the content area, and nothing else.
#include "core/item_tree/item_rc.h"
#include "core/items/rectangle.h"
#include "core/properties/dependency_list.h"
#include "demo/page_frame.h"
#include "support/framed_page.h"
#include "support/page_host.h"

#include <array>
#include <gtest/gtest.h>

namespace korva {
namespace {

using test_support::FramedPage;

// Checks the page frame's layout, fixed property values, size request and touch handling on a
// hosted page. Each test gets a fixture of its own, whose host owns the page: page_rc() hands out
// the item tree for questions of geometry and layout, and frame() reaches the same page's
// properties directly. Expected rectangles are relative to the parent item, so the filling starts
// at 0, 0 although the content begins 45 pixels down.
class PageFrameTest : public ::testing::Test {
protected:
    LogicalRect geometry(std::uint32_t node) const { return ItemRc(page_rc(), node).geometry(); }
    ItemTreeRc page_rc() const { return (*host)->shown_rc(); }
    const PageFrame& frame() const { return (*host)->shown().frame; }

    std::optional<testing::PageHostRc<FramedPage>> host = testing::make_page_host<FramedPage>();
};

TEST_F(PageFrameTest, TheFrameFillsThePageAreaWithTheHeaderAboveTheContent) {
    // The header's 45 rows and the content's 227 add up to the page's 272. The separator takes the
    // header's last row, 44, and none of the content's.
    const struct {
        std::uint32_t node;
        LogicalRect expected;
    } cases[] = {
        {PageFrame::ROOT, {{0, 0}, {432, 272}}},     {PageFrame::TOUCH_AREA, {{0, 0}, {432, 272}}},
        {PageFrame::HEADER, {{0, 0}, {432, 45}}},    {PageFrame::CONTENT, {{0, 45}, {432, 227}}},
        {PageFrame::SEPARATOR, {{0, 44}, {432, 1}}}, {FramedPage::FILLING, {{0, 0}, {432, 227}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(geometry(c.node), c.expected);
    }
}

TEST_F(PageFrameTest, TheTitleSitsAtItsNaturalSizeCentredInTheHeader) {
    const LogicalRect title = geometry(PageFrame::TITLE);
    // Measured with no width limit and no wrapping, so the room the header gives has no part in
    // the expected size.
    const LogicalSize natural = testing::measure_in_embedded_fonts(
        RenderTextRef::of(frame().title), ItemRc(page_rc(), PageFrame::TITLE), std::nullopt,
        TextWrap::NoWrap);
    // An empty measurement would let a title of no size pass the comparison below.
    ASSERT_GT(natural.width, 0);
    EXPECT_EQ(title.size, natural);
    EXPECT_EQ(title.origin, (LogicalPoint{12, (45 - natural.height) / 2}));
}

TEST_F(PageFrameTest, ConstantsAreSetAndMarkedConstant) {
    EXPECT_TRUE(frame().touch_area.enabled.get());
    EXPECT_EQ(frame().header.background.get(), Brush(Color::from_argb_encoded(0xffffffff)));
    EXPECT_EQ(frame().title.color.get(), Brush(Color::from_argb_encoded(0xff473f74)));
    EXPECT_EQ(frame().title.font_size.get(), LogicalLength(22));
    EXPECT_EQ(frame().title.text.get(), "Framed");
    EXPECT_EQ(frame().separator.background.get(), Brush(Color::from_argb_encoded(0xffe2e8f0)));
    // Equal values don't prove a constant: its mark sits in the head word of the property's
    // dependencies, so that is checked apart.
    for (const PropertyHandle* handle : std::initializer_list<const PropertyHandle*>{
             &frame().touch_area.enabled.handle(), &frame().header.background.handle(),
             &frame().title.color.handle(), &frame().title.text.handle(),
             &frame().separator.background.handle()}) {
        EXPECT_TRUE(detail::is_constant_head_word(handle->dependencies()));
    }
}

TEST_F(PageFrameTest, ThePageAsksForTheHeaderAndTheContentStacked) {
    const LayoutInfo vertical =
        page_rc().vtable()->layout_info(page_rc().borrow(), Orientation::Vertical);
    // 45 for the header plus 0 for the content: the filling adds no height to what the page asks
    // for.
    EXPECT_EQ(vertical.min, 45);
    EXPECT_EQ(vertical.preferred, 45);
}

TEST_F(PageFrameTest, ATouchOnThePageStopsAtTheFrame) {
    const Rc<WindowAdapter> adapter = (*host)->globals.value()->window_adapter_impl().unwrap();
    const LogicalPosition position = LogicalPosition::from_point({200, 150});
    adapter->window().dispatch_event(WindowEvent{WindowEvent::PointerPressed{position}});
    // Has to be read between the two events, as the release clears it again.
    EXPECT_TRUE(frame().touch_area.pressed.get());
    adapter->window().dispatch_event(WindowEvent{WindowEvent::PointerReleased{position}});
    EXPECT_FALSE(frame().touch_area.pressed.get());
}

} // namespace
} // namespace korva
