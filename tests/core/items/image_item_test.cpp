/*
 * Tests an ImageItem that is the only item of its component, calling it through its item vtable.
 * The tests set the item's properties first and then ask for a result. The fixture's layout helper
 * returns the constraints for one direction. The drawing test renders into a recording renderer
 * and then reads through the render table what a renderer is given to draw.
 */
#include "core/items/image_item.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::RecordingRenderer;

struct ImageScene {
    ItemTreeWeak self_weak;
    ImageItem image;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(ImageScene, image)}; }
};

Image image_of_size(std::uint32_t width, std::uint32_t height) {
    return Image::from_rgba8(SharedPixelBuffer<Rgba8Pixel>(width, height));
}

class ImageItemTest : public ::testing::Test {
protected:
    // A negative cross_axis_constraint means that there is no constraint, while 0 is a real
    // constraint of zero size. The borrowed self refers to item, so item stays in a local until
    // the call has returned.
    LayoutInfo layout(Orientation orientation, float cross_axis_constraint) {
        const ItemRc item(scene, 0);
        const ItemRef self = item.borrow();
        return self.vtable()->layout_info(self, orientation, LogicalLength(cross_axis_constraint),
                                          *window, item);
    }

    Rc<WindowAdapter> window = testing::make_test_window_adapter();
    VRc<ItemTreeVTable, ImageScene> scene = make_root_component<ImageScene>();
};

TEST_F(ImageItemTest, PrefersTheNaturalWidthAndTheHeightThatKeepsTheAspectRatio) {
    // The height is half the width at 40 × 20: a constraint of 100 gives 100 * 20 / 40 = 50, and
    // without one the item's width gives 60 * 20 / 40 = 30. The preferred width stays 40, whatever
    // the item's width or the constraint.
    scene->image.source.set(image_of_size(40, 20));
    scene->image.width.set(LogicalLength(60));
    const struct {
        Orientation orientation;
        float cross_axis_constraint;
        float preferred;
    } cases[] = {
        {Orientation::Horizontal, -1, 40},
        {Orientation::Horizontal, 100, 40},
        {Orientation::Vertical, 100, 50},
        // Without a constraint, for the width the item has.
        {Orientation::Vertical, -1, 30},
        {Orientation::Vertical, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cross_axis_constraint);
        const LayoutInfo info = layout(c.orientation, c.cross_axis_constraint);
        EXPECT_EQ(info.preferred, c.preferred);
        // Only the preferred size depends on the image. A layout may shrink the item to nothing or
        // grow it without limit, but with stretch 0 it asks for no share of spare space.
        EXPECT_EQ(info.min, 0);
        EXPECT_EQ(info.max, 3.4028235e38f);
        EXPECT_EQ(info.min_percent, 0);
        EXPECT_EQ(info.max_percent, 100);
        EXPECT_EQ(info.stretch, 0);
    }
}

TEST_F(ImageItemTest, PrefersNothingWithoutAnImageOrWithAnEmptyOne) {
    scene->image.width.set(LogicalLength(60));
    // A source of width 0 has no ratio to scale by, since 100 * 20 / 0 has no value, so the height
    // must come out as 0. The 40 × 0 image prefers no width either, although its own width is 40.
    for (const Image& source : {Image(), image_of_size(0, 20), image_of_size(40, 0)}) {
        scene->image.source.set(source);
        EXPECT_EQ(layout(Orientation::Horizontal, -1).preferred, 0);
        EXPECT_EQ(layout(Orientation::Vertical, 100).preferred, 0);
        EXPECT_EQ(layout(Orientation::Vertical, -1).stretch, 0);
    }
}

TEST_F(ImageItemTest, IsDrawnWholeAndUntiledIntoItsSize) {
    ImageItem& image = scene->image;
    image.source.set(image_of_size(40, 20));
    image.width.set(LogicalLength(104));
    image.height.set(LogicalLength(52));
    image.image_fit.set(ImageFit::Contain);
    image.image_rendering.set(ImageRendering::Pixelated);
    image.colorize.set(Brush(Color::from_argb_u8(255, 1, 2, 3)));

    const ItemRc item(scene, 0);
    const ItemRef self = item.borrow();
    RecordingRenderer renderer;
    EXPECT_EQ(self.vtable()->render(self, renderer.as_ref(), item, {104, 52}),
              RenderingResult::ContinueRenderingChildren);
    EXPECT_EQ(renderer.calls, std::vector<std::string>{"draw_image"});

    const RenderImageRef drawn = RenderImageRef::of(image);
    const RenderImageVTable& table = *drawn.vtable();
    // The source keeps its own 40 × 20 and the target is the item's 104 × 52, so the scaling is
    // left to the renderer.
    EXPECT_EQ(table.source(drawn).size(), (PhysicalSizeU32{40, 20}));
    EXPECT_EQ(table.target_size(drawn), (LogicalSize{104, 52}));
    EXPECT_EQ(table.image_fit(drawn), ImageFit::Contain);
    EXPECT_EQ(table.rendering(drawn), ImageRendering::Pixelated);
    EXPECT_EQ(table.colorize(drawn), Brush(Color::from_argb_u8(255, 1, 2, 3)));
    EXPECT_EQ(table.source_clip(drawn), std::nullopt);
    EXPECT_FALSE(table.tiling(drawn).any());
    EXPECT_EQ(table.alignment(drawn).horizontal, ImageAlignment::Center);
    EXPECT_EQ(table.alignment(drawn).vertical, ImageAlignment::Center);
    EXPECT_EQ(renderer.item, &image);
}

} // namespace
} // namespace korva
