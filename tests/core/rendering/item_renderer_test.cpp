/*
 * Renders single items into a RecordingRenderer and checks which renderer operations they call,
 * with which item, size and arguments. The render helper goes through the item's vtable, so the
 * tests cover the dispatch from an erased item reference to the typed operation. Items come from
 * real components, addressed by their index in the component's item tree. Flickables and
 * transforms are checked for the state they change in the renderer, and border rectangles for the
 * values they expose through RenderBorderRectangleRef.
 */
#include "core/items/border_rectangle.h"
#include "core/rendering/item_renderer.h"
#include "support/item_scene.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::PopupScene;
using testing::RecordingRenderer;
using testing::WindowScene;

// The items of the panel's kind that the window scene does not hold.
struct PaintScene {
    ItemTreeWeak self_weak;
    Empty root;
    BasicBorderRectangle basic;
    BorderRectangle border;
    Opacity opacity;
    Layer layer;
    BoxShadow shadow;
    TextInput input;

    // The root has six children starting at index 1, and none of them has children. The last
    // argument runs from 0 to 6 in step with item_array, so the two tables must keep the same
    // order; the tests also use these positions as item indices.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(6, 1, 0, 0), ItemTreeNode::item_node(0, 7, 0, 1),
        ItemTreeNode::item_node(0, 7, 0, 2), ItemTreeNode::item_node(0, 7, 0, 3),
        ItemTreeNode::item_node(0, 7, 0, 4), ItemTreeNode::item_node(0, 7, 0, 5),
        ItemTreeNode::item_node(0, 7, 0, 6),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PaintScene, root),   KORVA_ITEM(PaintScene, basic),
                          KORVA_ITEM(PaintScene, border), KORVA_ITEM(PaintScene, opacity),
                          KORVA_ITEM(PaintScene, layer),  KORVA_ITEM(PaintScene, shadow),
                          KORVA_ITEM(PaintScene, input)};
    }
};

// What one render call left in the recorder, copied out because the renderer is local to the
// helper. The item pointer serves only for comparing addresses.
struct RenderCall {
    std::vector<std::string> calls;
    RenderingResult answer;
    const void* item;
    LogicalSize size;
};

RenderCall render(const ItemRc& item, LogicalSize size) {
    RecordingRenderer renderer;
    const ItemRef self = item.borrow();
    // The item is passed twice: as the borrowed reference the vtable works on, and as the ItemRc
    // that the renderer operations can receive.
    const RenderingResult answer = self.vtable()->render(self, renderer.as_ref(), item, size);
    return {renderer.calls, answer, renderer.item, renderer.size};
}

using Calls = std::vector<std::string>;

TEST(ItemRenderer, EachItemDrawsThroughItsOwnOperation) {
    const testing::WindowSceneRc window = make_root_component<WindowScene>();
    const auto paint = make_root_component<PaintScene>();
    // Each row pairs an item index with the one operation expected and the address of the field
    // behind that index, so a wrong entry in the item tables shows up as a wrong address.
    const struct {
        ItemRc item;
        std::string drawn;
        const void* address;
    } cases[] = {
        {ItemRc(window, 0), "draw_window_background", &window->window},
        {ItemRc(window, 8), "draw_rectangle", &window->row},
        {ItemRc(paint, 1), "draw_border_rectangle", &paint->basic},
        {ItemRc(paint, 2), "draw_border_rectangle", &paint->border},
        {ItemRc(paint, 3), "visit_opacity", &paint->opacity},
        {ItemRc(paint, 4), "visit_layer", &paint->layer},
        {ItemRc(paint, 5), "draw_box_shadow", &paint->shadow},
        {ItemRc(paint, 6), "draw_text_input", &paint->input},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        const RenderCall call = render(c.item, {30, 40});
        EXPECT_EQ(call.calls, Calls{c.drawn});
        EXPECT_EQ(call.item, c.address);
        // The size given to render has to arrive unchanged, which is why width and height differ.
        EXPECT_EQ(call.size, (LogicalSize{30, 40}));
        EXPECT_EQ(call.answer, RenderingResult::ContinueRenderingChildren);
    }
}

TEST(ItemRenderer, ItemsWithoutPaintDrawNothing) {
    const testing::WindowSceneRc window = make_root_component<WindowScene>();
    for (std::uint32_t index : {6u, 7u}) { // touch area, empty
        const RenderCall call = render(ItemRc(window, index), {30, 40});
        EXPECT_TRUE(call.calls.empty());
        // Drawing nothing must still let the children be rendered.
        EXPECT_EQ(call.answer, RenderingResult::ContinueRenderingChildren);
    }
}

TEST(ItemRenderer, AWindowItemShownInsideTheWindowDrawsLikeARectangle) {
    const testing::WindowSceneRc window = make_root_component<WindowScene>();
    // Here the component has a parent item, given as a weak handle to item 0 of the window, so its
    // root calls draw_rectangle, whereas item 0 of the window itself calls draw_window_background.
    const auto popup = make_child_component<PopupScene>(ItemWeak(window.downgrade(), 0));
    const RenderCall call = render(ItemRc::new_root(popup), {30, 40});
    EXPECT_EQ(call.calls, Calls{"draw_rectangle"});
    EXPECT_EQ(call.item, &popup->root);
}

// The four corners get different radii so that a swapped pair cannot go unnoticed.
TEST(ItemRenderer, BorderRectanglesGiveTheirRadiiCornerByCorner) {
    const auto paint = make_root_component<PaintScene>();
    paint->basic.border_radius.set(LogicalLength(10));
    paint->basic.border_width.set(LogicalLength(2));
    paint->basic.border_color.set(Brush(Color::from_argb_encoded(0xffcad5e2)));
    paint->basic.background.set(Brush(Color::from_argb_encoded(0x1affffff)));
    // This value must not appear in the result, because each corner has a radius of its own.
    paint->border.border_radius.set(LogicalLength(99));
    paint->border.border_top_left_radius.set(LogicalLength(1));
    paint->border.border_top_right_radius.set(LogicalLength(2));
    paint->border.border_bottom_left_radius.set(LogicalLength(3));
    paint->border.border_bottom_right_radius.set(LogicalLength(4));

    const RenderBorderRectangleRef basic = RenderBorderRectangleRef::of(paint->basic);
    const RenderBorderRectangleVTable& table = *basic.vtable();
    // The basic rectangle has one radius, which is repeated for all four corners.
    EXPECT_EQ(table.border_radius(basic), (LogicalBorderRadius{10, 10, 10, 10}));
    EXPECT_EQ(table.border_width(basic), LogicalLength(2));
    EXPECT_EQ(table.border_color(basic), Brush(Color::from_argb_encoded(0xffcad5e2)));
    EXPECT_EQ(table.background(basic), Brush(Color::from_argb_encoded(0x1affffff)));

    const RenderBorderRectangleRef border = RenderBorderRectangleRef::of(paint->border);
    // LogicalBorderRadius goes round the corners, with bottom right before bottom left, so the
    // radii set as 3 for bottom left and 4 for bottom right appear as 4, 3.
    EXPECT_EQ(border.vtable()->border_radius(border), (LogicalBorderRadius{1, 2, 4, 3}));
}

TEST(ItemRenderer, FlickablesClipTheirContentToTheirSize) {
    const testing::WindowSceneRc window = make_root_component<WindowScene>();
    RecordingRenderer renderer;
    const ItemRc flickable(window, 4);
    const ItemRef self = flickable.borrow();
    EXPECT_EQ(self.vtable()->render(self, renderer.as_ref(), flickable, {80, 40}),
              RenderingResult::ContinueRenderingChildren);
    EXPECT_EQ(renderer.calls, Calls{"combine_clip"});
    // The clip starts at 0,0 because it is given in the item's own coordinates, and it has neither
    // rounded corners nor a border.
    EXPECT_EQ(renderer.combined_clip, (LogicalRect{{0, 0}, {80, 40}}));
    EXPECT_EQ(renderer.combined_radius, LogicalBorderRadius{});
    EXPECT_EQ(renderer.combined_border_width, LogicalLength(0));
}

// The order of the four calls matters: moving to the origin, turning and scaling there and moving
// back keeps the point 20,10 in place. With canvas-style transforms the last call acts on a point
// first, so 30,10 becomes the offset 10,0, which the scale stretches to 20,0 before it is rotated.
TEST(ItemRenderer, TransformsTurnTheRendererAboutTheirOrigin) {
    const testing::WindowSceneRc window = make_root_component<WindowScene>();
    window->transform.transform_origin.set({20, 10});
    window->transform.transform_rotation.set(90);
    window->transform.transform_scale_x.set(2);
    window->transform.transform_scale_y.set(3);
    const RenderCall call = render(ItemRc(window, 2), {40, 20});
    EXPECT_EQ(call.calls,
              (Calls{"translate 20,10", "rotate 90", "scale 2,3", "translate -20,-10"}));
    EXPECT_EQ(call.answer, RenderingResult::ContinueRenderingChildren);
}

} // namespace
} // namespace korva
