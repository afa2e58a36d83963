/*
 * Renders small item trees into frames pre-filled with one background colour and checks which
 * pixels changed and to what. A test sets the geometry and properties of a scene, render_frame
 * walks the tree into the frame, and painted_area reduces the result to a pixel count and its
 * bounds, while at() reads single pixels for colours. Some tests drive a SceneBuilder directly to
 * look at its state stack, clip and opacity. The text tests share one registered font, which has
 * to be in place before a text is drawn. The allocation tests render a frame once before they
 * count, so that one-time set-up is left out.
 */
#include "core/base/allocator.h"
#include "core/items/border_rectangle.h"
#include "core/items/clip.h"
#include "core/items/empty.h"
#include "core/items/image_item.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"
#include "renderers/software/scene_builder.h"
#include "support/gallery_scene.h"
#include "support/hand_made_bitmap_font.h"
#include "support/scene_frame.h"
#include "support/text_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace korva {
namespace {

using test_support::Frame;
using test_support::paint_card;
using test_support::painted_area;
using test_support::PaintedArea;
using test_support::render_frame;

// The colour frames start with. Pixels that still hold it count as unpainted, so what a test draws
// has to differ from it even after rounding to 565.
constexpr Rgb565Pixel page = Rgb565Pixel::from_rgb(0xF0, 0xF0, 0xF0);
const Color blue = Color::from_rgb_u8(0x00, 0x5F, 0xB8);
const Color red = Color::from_rgb_u8(0xE0, 0x20, 0x20);

// The second corner is exclusive: box(8, 6, 18, 14) is 10 by 8 pixels and its last pixel is (17,
// 13).
PhysicalBoxI16 box(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
    return {{x0, y0}, {x1, y1}};
}

// One item of each kind the scene builder draws, under an empty root; a test sets the geometry
// and properties of those it needs, and the others draw nothing.
//
//     0 Empty root
//       1 Rectangle fill
//       2 BorderRectangle card
//       3 Clip clip
//         6 Rectangle clipped
//       4 Opacity opacity
//         7 Rectangle faded
//       5 ImageItem image
struct PaintScene {
    // The number of an item in the tree is also its index in geometry and in item_array, so these
    // orders have to change together.
    ItemTreeWeak self_weak;
    Empty root;
    Rectangle fill;
    BorderRectangle card;
    Clip clip;
    Opacity opacity;
    ImageItem image;
    Rectangle clipped;
    Rectangle faded;
    // Indexed by item number and relative to the parent. The rectangles start out empty, and an
    // item without an area is not drawn, which is why a test sets up just the items it is about.
    std::array<LogicalRect, 8> geometry{};

    // Each node gives its number of children, the index of the first one, its parent and its entry
    // in item_array. The clip, for example, is (1, 6, 0, 3): one child, found at 6, under the
    // root, item 3. Leaves have no children and give 8, one past the last node.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(5, 1, 0, 0), ItemTreeNode::item_node(0, 8, 0, 1),
        ItemTreeNode::item_node(0, 8, 0, 2), ItemTreeNode::item_node(1, 6, 0, 3),
        ItemTreeNode::item_node(1, 7, 0, 4), ItemTreeNode::item_node(0, 8, 0, 5),
        ItemTreeNode::item_node(0, 8, 3, 6), ItemTreeNode::item_node(0, 8, 4, 7),
    };
    // The order has to match the last argument of the nodes above.
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PaintScene, root),    KORVA_ITEM(PaintScene, fill),
                          KORVA_ITEM(PaintScene, card),    KORVA_ITEM(PaintScene, clip),
                          KORVA_ITEM(PaintScene, opacity), KORVA_ITEM(PaintScene, image),
                          KORVA_ITEM(PaintScene, clipped), KORVA_ITEM(PaintScene, faded)};
    }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }

    // The root is larger than the frames used here, so it does not limit what a test places. The
    // opacity item starts fully opaque, so a test that wants a faded child sets a lower value
    // itself.
    PaintScene() {
        geometry[0] = {{0, 0}, {1000, 1000}};
        opacity.opacity.set(1);
    }
};

using PaintSceneRc = VRc<ItemTreeVTable, PaintScene>;

// The pixel is taken by value, so page can be passed again and again. Expected colours go through
// the pixel type's own blend and thus round as it does.
Rgb565Pixel blended(Rgb565Pixel below, PremultipliedRgbaColor color) {
    below.blend(color);
    return below;
}

// The clip is reported in logical pixels relative to the current origin, so a translation moves it
// the opposite way. The steps build on each other: every expectation depends on the state left by
// the calls before it.
TEST(SceneBuilderTest, StateOperationsMoveTheClipWithTheOffset) {
    Frame frame(100, 50, page);
    SceneBuilder builder({{100, 50}, ScaleFactor(2)}, frame.target(),
                         test_support::whole_frame(frame));
    // The window's 100 by 50 physical pixels divided by the scale factor of 2.
    EXPECT_EQ(builder.get_current_clip(), (LogicalRect{{0, 0}, {50, 25}}));
    builder.save_state();
    builder.translate({10, 5});
    EXPECT_EQ(builder.get_current_clip(), (LogicalRect{{-10, -5}, {50, 25}}));
    EXPECT_EQ(builder.current_transform(), LogicalTransform::translation(10, 5));
    // The clip runs from (-10, -5) to (40, 20) at this point. Cut with (0, 0) to (20, 30) it keeps
    // the full width of 20, but the height ends at 20.
    EXPECT_TRUE(builder.combine_clip({{0, 0}, {20, 30}}, {}, LogicalLength(0)));
    EXPECT_EQ(builder.get_current_clip(), (LogicalRect{{0, 0}, {20, 20}}));
    // Opacities multiply: 0.5 times 0.5 is 0.25, which a float holds exactly, so the comparison
    // needs no tolerance.
    builder.apply_opacity(0.5f);
    builder.apply_opacity(0.5f);
    EXPECT_EQ(builder.current_state().alpha, 0.25f);
    EXPECT_FALSE(builder.global_alpha_transparent());
    // The rectangle starts at x = 30, right of the clip's end at 20. Without an overlap the call
    // returns false and leaves an empty clip behind, not the previous one.
    EXPECT_FALSE(builder.combine_clip({{30, 0}, {5, 5}}, {}, LogicalLength(0)));
    EXPECT_EQ(builder.get_current_clip(), LogicalRect{});
    builder.apply_opacity(0);
    EXPECT_TRUE(builder.global_alpha_transparent());
    // One restore brings back clip, offset and alpha together, however many changes were made
    // since the save.
    builder.restore_state();
    EXPECT_EQ(builder.current_state(), (RenderState{{{0, 0}, {50, 25}}, {0, 0}, 1.0f}));
}

// The clip is the whole frame, (0, 0) to (100, 50). A rectangle starting at x = 100 shares just an
// edge with it and is skipped, while one starting at (99, 49) still covers the last pixel.
TEST(SceneBuilderTest, ShouldDrawNeedsAnAreaAnOpacityAndAnOverlapWithTheClip) {
    Frame frame(100, 50, page);
    const struct {
        LogicalRect rect;
        float opacity;
        bool drawn;
    } cases[] = {
        {{{10, 10}, {20, 20}}, 1.0f, true},
        {{{10, 10}, {0, 20}}, 1.0f, false},    // no area
        {{{10, 10}, {20, 20}}, 0.005f, false}, // not above 0.01
        {{{10, 10}, {20, 20}}, 0.011f, true},
        {{{100, 10}, {20, 20}}, 1.0f, false}, // touches the clip's edge only
        {{{99, 49}, {20, 20}}, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        // A new builder for each case, because apply_opacity multiplies into the current state and
        // would carry over to the next one.
        SceneBuilder builder({{100, 50}, ScaleFactor(1)}, frame.target(),
                             test_support::whole_frame(frame));
        builder.apply_opacity(c.opacity);
        EXPECT_EQ(builder.should_draw(c.rect), c.drawn);
    }
}

// The border is limited to half the shorter side, and the radii shrink by that limited border, not
// below zero. With a border of 15 on a height of 20 the inset is 10: the box becomes 20 by 0 and
// the radius of 12 becomes 2, where subtracting 15 would have left 0. A negative or NaN border
// counts as no border.
TEST(SceneBuilderTest, TheContentBoxOfAClipIsInsetByItsBorder) {
    const LogicalRect rect{{0, 0}, {40, 20}};
    const LogicalBorderRadius radius{12, 3, 0, 8};
    const struct {
        float border;
        LogicalRect inside;
        LogicalBorderRadius radius;
    } cases[] = {
        {0, rect, radius},
        {4, {{4, 4}, {32, 12}}, {8, 0, 0, 4}},
        {15, {{10, 10}, {20, 0}}, {2, 0, 0, 0}}, // at most half the height
        {-3, rect, radius},
        {std::nanf(""), rect, radius},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.border);
        EXPECT_EQ(clip_content_box(rect, LogicalLength(c.border), radius),
                  (ClipContentBox{c.inside, c.radius}));
    }
}

// The offsets of parent and child add up before scaling: (1 + 3, 1 + 2) times 2 is (8, 6), and the
// size of 5 by 4 becomes 10 by 8.
TEST(SceneBuilderTest, ARectangleIsPlacedAtItsOffsetTimesTheScaleFactor) {
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[0] = {{1, 1}, {100, 100}};
    scene->geometry[1] = {{3, 2}, {5, 4}};
    scene->fill.background.set(blue);
    Frame frame(40, 30, page);
    render_frame(scene, frame, ScaleFactor(2));
    EXPECT_EQ(painted_area(frame, page), (PaintedArea{10 * 8, box(8, 6, 18, 14)}));
    EXPECT_EQ(frame.at(8, 6), Rgb565Pixel::from_rgb(blue.red, blue.green, blue.blue));
}

// The clip is the content box, and without content its children are not drawn at all. With
// radii its corners are cut too, and a clip that does not clip cuts nothing.
TEST(SceneBuilderTest, AClipConfinesItsChildrenToItsContentBox) {
    // The clip item covers (10, 10) to (50, 40). A border of 4 leaves (14, 14) to (46, 36), which
    // is 32 by 22. With clipping off, border and radius have no effect and the child shows at its
    // full 60 by 45, starting at 10 - 5 = 5. A border of 15 uses up the height of 30.
    const struct {
        const char* name;
        bool clip;
        float border_width;
        float radius;
        LogicalRect child;
        PaintedArea painted;
    } cases[] = {
        {"square", true, 4, 0, {{-10, -10}, {100, 100}}, {32 * 22, box(14, 14, 46, 36)}},
        {"not clipping", false, 4, 12, {{-5, -5}, {60, 45}}, {60 * 45, box(5, 5, 65, 50)}},
        {"no content", true, 15, 12, {{0, 0}, {40, 30}}, {}}, // the border is half the height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PaintSceneRc scene = make_root_component<PaintScene>();
        scene->geometry[3] = {{10, 10}, {40, 30}};
        scene->geometry[6] = c.child;
        scene->clip.clip.set(c.clip);
        scene->clip.border_width.set(LogicalLength(c.border_width));
        scene->clip.border_top_left_radius.set(LogicalLength(c.radius));
        scene->clip.border_bottom_right_radius.set(LogicalLength(c.radius));
        scene->clipped.background.set(blue);
        Frame frame(80, 60, page);
        render_frame(scene, frame);
        EXPECT_EQ(painted_area(frame, page), c.painted);
    }
}

// Radii of 12 inside a border of 4 leave corners of 8 at the top left and the bottom right of
// the content box (14, 14) to (46, 36); the other two stay square.
TEST(SceneBuilderTest, ARoundedClipCutsOnlyItsRoundedCorners) {
    // The child reaches beyond the clip on every side, so the shape that appears is the clip's
    // alone.
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[3] = {{10, 10}, {40, 30}};
    scene->geometry[6] = {{-10, -10}, {100, 100}};
    scene->clip.clip.set(true);
    scene->clip.border_width.set(LogicalLength(4));
    scene->clip.border_top_left_radius.set(LogicalLength(12));
    scene->clip.border_bottom_right_radius.set(LogicalLength(12));
    scene->clipped.background.set(blue);
    Frame frame(80, 60, page);
    render_frame(scene, frame);
    const Rgb565Pixel solid = Rgb565Pixel::from_rgb(blue.red, blue.green, blue.blue);
    // Cutting two opposite corners does not shrink the bounds, since the two square corners still
    // touch all four edges of the box.
    EXPECT_EQ(painted_area(frame, page).bounds, box(14, 14, 46, 36));
    // The corner's arc has its centre at (22, 22) and a radius of 8. The point of this pixel
    // nearest to the centre is (15, 15), about 9.9 away, so the pixel is wholly outside.
    EXPECT_EQ(frame.at(14, 14), page);
    EXPECT_EQ(frame.at(45, 35), page);
    EXPECT_EQ(frame.at(45, 14), solid);
    EXPECT_EQ(frame.at(14, 35), solid);
    // Along the diagonal of a corner the shape runs from outside to inside, through pixels
    // mixed of both.
    EXPECT_EQ(frame.at(22, 22), solid);
    // This pixel reaches from about 7.1 to 8.5 from the centre at (22, 22). The arc at 8 passes
    // through it, so it has to be a mixture.
    EXPECT_NE(frame.at(16, 16), solid);
    EXPECT_NE(frame.at(16, 16), page);
}

TEST(SceneBuilderTest, OpacityFadesTheChildrenAndBelowOnePercentHidesThem) {
    const struct {
        float opacity;
        std::optional<std::uint8_t> alpha; // none: nothing drawn
    } cases[] = {{1.0f, 255}, {0.5f, 127}, {0.02f, 5}, {0.005f, std::nullopt}, {0, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        const PaintSceneRc scene = make_root_component<PaintScene>();
        scene->geometry[4] = {{10, 10}, {20, 20}};
        scene->geometry[7] = {{0, 0}, {20, 20}};
        scene->opacity.opacity.set(c.opacity);
        scene->faded.background.set(red);
        Frame frame(40, 40, page);
        render_frame(scene, frame);
        if (!c.alpha) {
            EXPECT_EQ(painted_area(frame, page).count, 0u);
            continue;
        }
        // Even at an alpha of 5 the blend has to change the 565 value of the page, or the bounds
        // would come out empty.
        EXPECT_EQ(painted_area(frame, page).bounds, box(10, 10, 30, 30));
        EXPECT_EQ(frame.at(15, 15), blended(page, PremultipliedRgbaColor::premultiply(
                                                      red.red, red.green, red.blue, *c.alpha)));
    }
}

// The region's boxes overlap; a translucent rectangle over both is blended once everywhere.
TEST(SceneBuilderTest, OverlappingDirtyRectanglesBlendEachPixelOnce) {
    // The fill is translucent so that a second blend would show: the pixel (25, 15) lies in all
    // three boxes and would come out redder if each box painted it.
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[1] = {{0, 0}, {60, 40}};
    scene->fill.background.set(Color::from_argb_encoded(0x80E02020));
    PhysicalRegion region;
    region.push(box(0, 0, 30, 20));
    region.push(box(10, 5, 40, 25));
    region.push(box(20, 10, 50, 30));
    Frame frame(60, 40, page);
    render_frame(scene, frame, ScaleFactor(1), RenderingRotation::NoRotation, region);
    const Rgb565Pixel once =
        blended(page, PremultipliedRgbaColor::premultiply(0xE0, 0x20, 0x20, 0x80));
    for (std::int16_t y = 0; y < 40; ++y) {
        for (std::int16_t x = 0; x < 60; ++x) {
            // The expected area is read back from the region instead of from the three boxes
            // pushed, so the check holds however the region stores them.
            const bool in_region = std::any_of(region.iter_box().begin(), region.iter_box().end(),
                                               [&](const PhysicalBoxI16& b) {
                                                   return b.contains({x, y});
                                               });
            EXPECT_EQ(frame.at(x, y), in_region ? once : page) << x << "," << y;
        }
    }
}

// The border colour has a red component but an alpha of 0. If its 3 pixels were kept free for it,
// the count would fall short of 30 * 20 and the pixel at (5, 5) would not have the fill colour.
TEST(SceneBuilderTest, ATransparentBorderLeavesTheWholeRectangleToTheBackground) {
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[2] = {{5, 5}, {30, 20}};
    scene->card.background.set(blue);
    scene->card.border_width.set(LogicalLength(3));
    scene->card.border_color.set(Color::from_argb_encoded(0x00FF0000));
    Frame frame(40, 30, page);
    render_frame(scene, frame);
    const Rgb565Pixel fill = Rgb565Pixel::from_rgb(blue.red, blue.green, blue.blue);
    EXPECT_EQ(painted_area(frame, page), (PaintedArea{30 * 20, box(5, 5, 35, 25)}));
    EXPECT_EQ(frame.at(5, 5), fill);
    EXPECT_EQ(frame.at(20, 15), fill);
}

// The border pixels replace the background: the border is composited over the background
// colour, and the result is blended once.
TEST(SceneBuilderTest, ASemiTransparentBorderIsCompositedOverTheBackground) {
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[2] = {{5, 5}, {30, 20}};
    scene->card.background.set(Color::from_argb_encoded(0xC0005FB8));
    scene->card.border_width.set(LogicalLength(3));
    scene->card.border_color.set(Color::from_argb_encoded(0x80FF0000));
    Frame frame(40, 30, page);
    render_frame(scene, frame);
    const PremultipliedRgbaColor border = PremultipliedRgbaColor::premultiply(0xFF, 0, 0, 0x80);
    const PremultipliedRgbaColor background =
        PremultipliedRgbaColor::premultiply(0x00, 0x5F, 0xB8, 0xC0);
    // Source-over on premultiplied channels: the border's value plus the part of the background
    // that its alpha of 0x80 lets through, 127 / 255 of it, rounded down.
    const auto over = [](std::uint32_t top, std::uint32_t below) {
        return static_cast<std::uint8_t>(top + below * (255 - 0x80) / 255);
    };
    // The alphas combine as a + b - a * b / 255: 192 + 128 - 96 = 224. The mixing happens in 8
    // bits per channel, before anything is rounded to the 565 pixel.
    const PremultipliedRgbaColor composite{
        over(border.red, background.red), over(border.green, background.green),
        over(border.blue, background.blue),
        static_cast<std::uint8_t>(0xC0 + 0x80 - 0x80 * 0xC0 / 255)};
    // The border takes up columns and rows 5 to 7 at this corner, so (6, 6) lies in it, while (20,
    // 15) shows the background alone.
    EXPECT_EQ(frame.at(6, 6), blended(page, composite));
    EXPECT_EQ(frame.at(20, 15), blended(page, background));
}

// Renders the card of scene into a fresh frame.
Frame card_frame(const PaintSceneRc& scene, ScaleFactor scale_factor = ScaleFactor(1)) {
    // The frame keeps its 60 by 40 pixels at any scale factor. At a factor of 2 a card of 20 by 10
    // at (5, 5) covers (10, 10) to (50, 30) and still fits.
    Frame frame(60, 40, page);
    render_frame(scene, frame, scale_factor);
    return frame;
}

// The limit is half the shorter side, 20 / 2 = 10, for each corner separately. Radii of 100 and 35
// therefore have to give exactly the pixels that 10 gives.
TEST(SceneBuilderTest, RadiiBeyondHalfTheSideAreClampedToIt) {
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[2] = {{5, 5}, {40, 20}};
    scene->card.background.set(blue);
    scene->card.border_top_left_radius.set(LogicalLength(10));
    scene->card.border_bottom_right_radius.set(LogicalLength(10));
    const Frame half = card_frame(scene);
    scene->card.border_top_left_radius.set(LogicalLength(100));
    scene->card.border_bottom_right_radius.set(LogicalLength(35));
    const Frame beyond = card_frame(scene);
    EXPECT_EQ(beyond.pixels, half.pixels);
    // Without this the comparison would also hold if both cards were drawn square.
    EXPECT_EQ(beyond.at(5, 5), page); // the corner is rounded
}

// The limit applies to the width in physical pixels, after scaling: 0.004 times 2 is 0.008 and
// nothing changes, 0.5 times 2 is a full pixel and the border appears. That last check also shows
// that the red border can be told from the blue fill.
TEST(SceneBuilderTest, ABorderOfAtMostAHundredthOfAPixelIsNotDrawn) {
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[2] = {{5, 5}, {20, 10}};
    scene->card.background.set(blue);
    scene->card.border_color.set(red);
    const Frame without = card_frame(scene, ScaleFactor(2));
    scene->card.border_width.set(LogicalLength(0.004f)); // 0.008 physical pixels
    EXPECT_EQ(card_frame(scene, ScaleFactor(2)).pixels, without.pixels);
    scene->card.border_width.set(LogicalLength(0.5f));
    EXPECT_NE(card_frame(scene, ScaleFactor(2)).pixels, without.pixels);
}

// The card has one rounded corner, its top-left; in the buffer it turns with the window.
TEST(SceneBuilderTest, RotationTurnsGeometryAndCornersClockwise) {
    // The card covers (4, 2) to (24, 14) in the window. A quarter turn clockwise sends (x, y) to
    // (40 - y, x) in the 40 wide buffer, which gives (26, 4) to (38, 24), and the top left corner
    // becomes the top right one, whose pixel is (37, 4). Width and height of the buffer swap for
    // the quarter turns.
    const struct {
        RenderingRotation rotation;
        std::uint32_t width, height;
        PhysicalBoxI16 card;
        Point2D<std::int16_t, PhysicalPx> rounded; // the buffer corner left unpainted
    } cases[] = {
        {RenderingRotation::NoRotation, 60, 40, box(4, 2, 24, 14), {4, 2}},
        {RenderingRotation::Rotate90, 40, 60, box(26, 4, 38, 24), {37, 4}},
        {RenderingRotation::Rotate180, 60, 40, box(36, 26, 56, 38), {55, 37}},
        {RenderingRotation::Rotate270, 40, 60, box(2, 36, 14, 56), {2, 55}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rotation));
        const PaintSceneRc scene = make_root_component<PaintScene>();
        scene->geometry[2] = {{4, 2}, {20, 12}};
        scene->card.background.set(blue);
        scene->card.border_top_left_radius.set(LogicalLength(5));
        Frame frame(c.width, c.height, page);
        render_frame(scene, frame, ScaleFactor(1), c.rotation);
        const PaintedArea area = painted_area(frame, page);
        EXPECT_EQ(area.bounds, c.card);
        EXPECT_EQ(frame.at(static_cast<std::uint32_t>(c.rounded.x),
                           static_cast<std::uint32_t>(c.rounded.y)),
                  page);
        // A radius of 5 removes 25 * (1 - pi / 4), about 5.4 pixels of area. Pixels cut in part
        // still count as painted, so fewer than 8 may be missing, but at least one has to be.
        EXPECT_LT(area.count, 20u * 12);
        EXPECT_GT(area.count, 20u * 12 - 8);
    }
}

// An icon whose texture covers only part of it: 18 × 19 pixels at (1, 0) of a 20 × 20 image,
// every pixel fully covered.
const std::vector<std::uint8_t> icon_pixels(18 * 19, 255);
// An alpha map holds coverage alone. The colour given here is used unless the image is colorized.
const StaticTexture icon_texture{{{1, 0}, {18, 19}}, TexturePixelFormat::AlphaMap, red, 0};
// Holds pointers to the pixels and the texture above, so both must be defined before it and live
// as long as it does. At namespace scope they are initialised in this order and last until the
// program ends.
const StaticTextures icon{{20, 20},
                          {20, 20},
                          {icon_pixels.data(), static_cast<std::uint32_t>(icon_pixels.size())},
                          {&icon_texture, 1}};

// The default colorize is the transparent colour, which leaves the texture's own colour in place.
Frame image_frame(const Image& image, LogicalRect geometry, Color colorize = {}) {
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[5] = geometry;
    scene->image.source.set(image);
    scene->image.colorize.set(colorize);
    Frame frame(60, 60, page);
    render_frame(scene, frame);
    return frame;
}

// The texture's place scales with the image. At its natural size it starts at (10 + 1, 10) and is
// 18 by 19. At 40 by 40 its offset of 1 becomes 2 and its size 36 by 38, so it covers (12, 10) to
// (48, 48) and the uncovered margin grows with it.
TEST(SceneBuilderTest, ATextureIsDrawnWhereItLiesInsideItsImage) {
    const struct {
        LogicalRect geometry;
        Color colorize;
        PhysicalBoxI16 drawn;
        Color color;
    } cases[] = {
        {{{10, 10}, {20, 20}}, {}, box(11, 10, 29, 29), red},
        {{{10, 10}, {40, 40}}, {}, box(12, 10, 48, 48), red}, // scaled by 2
        {{{10, 10}, {20, 20}}, blue, box(11, 10, 29, 29), blue},
    };
    for (const auto& c : cases) {
        const Frame frame = image_frame(Image::from_static_textures(icon), c.geometry, c.colorize);
        const PhysicalBoxI16& b = c.drawn;
        // The count equals the area of the bounds, so there are neither gaps nor stray pixels
        // outside the texture.
        EXPECT_EQ(painted_area(frame, page),
                  (PaintedArea{static_cast<std::uint32_t>(b.area()), b}));
        EXPECT_EQ(frame.at(20, 20),
                  Rgb565Pixel::from_rgb(c.color.red, c.color.green, c.color.blue));
    }
}

TEST(SceneBuilderTest, ImagesWithoutPixelsDrawNothing) {
    // This image has a size of 20 by 20 but no textures, unlike the default Image beside it in the
    // loop. Both have to leave the frame untouched.
    const StaticTextures empty{{20, 20}, {20, 20}, {nullptr, 0}, {nullptr, 0}};
    for (const Image& image : {Image(), Image::from_static_textures(empty)}) {
        EXPECT_EQ(painted_area(image_frame(image, {{0, 0}, {20, 20}}), page).count, 0u);
    }
}

TEST(SceneBuilderTest, AnImageBufferIsDrawnAsATexture) {
    SharedPixelBuffer<Rgba8Pixel> pixels(2, 1);
    pixels.make_mut_slice()[0] = {0xFF, 0x00, 0x00, 0xFF};
    // The builder has to premultiply this pixel before blending. Taken as it stands, its full
    // green would be added to the page at undiminished strength.
    pixels.make_mut_slice()[1] = {0x00, 0xFF, 0x00, 0x80}; // not premultiplied
    // The item has the size of the buffer, so each source pixel lands on exactly one frame pixel
    // and no scaling enters the comparison.
    const Frame frame = image_frame(Image::from_rgba8(pixels), {{3, 4}, {2, 1}});
    EXPECT_EQ(painted_area(frame, page), (PaintedArea{2, box(3, 4, 5, 5)}));
    EXPECT_EQ(frame.at(3, 4), Rgb565Pixel::from_rgb(0xFF, 0, 0));
    EXPECT_EQ(frame.at(4, 4),
              blended(page, PremultipliedRgbaColor::premultiply(0x00, 0xFF, 0x00, 0x80)));
}

// A 3 × 3 image with one-pixel edges stretched to 9 × 7: the corners stay one pixel, the edges
// and the centre stretch.
TEST(SceneBuilderTest, ANineSliceImageStretchesItsEdgesAndCentre) {
    SharedPixelBuffer<Rgb8Pixel> pixels(3, 3);
    for (std::uint8_t i = 0; i < 9; ++i) {
        // Steps of 28 keep the nine pixels apart in 565, where red and blue drop their lowest 3
        // bits. The largest, 8 * 28 = 224, still fits into a byte.
        pixels.make_mut_slice()[i] = {static_cast<std::uint8_t>(i * 28), 0x80,
                                      static_cast<std::uint8_t>(255 - i * 28)};
    }
    Image image = Image::from_rgb8(pixels);
    image.set_nine_slice_edges(1, 1, 1, 1);
    const Frame frame = image_frame(image, {{0, 0}, {9, 7}});
    EXPECT_EQ(painted_area(frame, page).bounds, box(0, 0, 9, 7));
    // Maps a target coordinate to a source row or column: the first and the last pixel keep their
    // own, and what lies between takes the middle one. For the target (4, 0) this gives column 1
    // of row 0, the top edge.
    const auto cell = [](std::uint32_t v, std::uint32_t last) {
        return v == 0 ? 0 : (v == last ? 2 : 1);
    };
    for (std::uint32_t y = 0; y < 7; ++y) {
        for (std::uint32_t x = 0; x < 9; ++x) {
            const Rgb8Pixel source = pixels.as_slice()[cell(y, 6) * 3 + cell(x, 8)];
            // The colours have to match exactly, so the stretched parts repeat their source pixel
            // and do not blend into their neighbours.
            EXPECT_EQ(frame.at(x, y), Rgb565Pixel::from_rgb(source.r, source.g, source.b))
                << x << "," << y;
        }
    }
}

// Solid colours, borders, radii, clips, opacity and static textures need nothing from the heap
// but the state stack.
TEST(SceneBuilderTest, AFrameAllocatesOnlyItsStateStack) {
    // Puts every kind of item into one frame, with a translucent card, rounded corners, a clipped
    // child and a faded one, so that an allocation on any of these paths would raise the count.
    const PaintSceneRc scene = make_root_component<PaintScene>();
    scene->geometry[1] = {{0, 0}, {60, 60}};
    scene->fill.background.set(blue);
    scene->geometry[2] = {{5, 5}, {40, 30}};
    paint_card(scene->card, Color::from_argb_encoded(0x80FFFFFF), red, 2, 10);
    scene->geometry[3] = {{10, 10}, {30, 30}};
    scene->clip.clip.set(true);
    scene->geometry[6] = {{0, 0}, {40, 40}};
    scene->clipped.background.set(red);
    scene->geometry[4] = {{20, 20}, {30, 30}};
    scene->opacity.opacity.set(0.5f);
    scene->geometry[7] = {{0, 0}, {30, 30}};
    scene->faded.background.set(blue);
    scene->geometry[5] = {{30, 30}, {20, 20}};
    scene->image.source.set(Image::from_static_textures(icon));
    Frame frame(60, 60, page);
    render_frame(scene, frame); // makes the shared test adapter
    // Created after the first frame, so the count covers the second rendering alone.
    const AllocationCounter counter;
    render_frame(scene, frame);
    EXPECT_EQ(counter.allocations(), 1u);
    // A scene that drew nothing could also keep the count low, so something must have been
    // painted.
    EXPECT_GT(painted_area(frame, page).count, 0u);
}

// Texts in the hand-made font, which has "A" (a 3 x 5 bitmap from 1 pixel right of the pen,
// its bottom 2 pixels below the baseline, 7 pixels advance), the space (4 pixels, no bitmap)
// and "…" (10 pixels advance; a 2 x 1 bitmap of which only the right pixel is inked). At 12
// pixels the ascent is 11 and the line 14 high.
using TextScene = test_support::TextScene<1>;
using TextSceneRc = VRc<ItemTreeVTable, TextScene>;

const Color ink = Color::from_rgb_u8(0x10, 0x20, 0x30);
const Rgb565Pixel ink_pixel = Rgb565Pixel::from_rgb(0x10, 0x20, 0x30);

// The initialiser of a local static runs once, so the font is registered a single time however
// many tests call this. It is not deleted, because it stays registered and later tests go on
// drawing with it.
void register_hand_made_font() {
    static const testing::HandMadeBitmapFont* hand_made = [] {
        auto* font = new testing::HandMadeBitmapFont({.sizes = {12, 24}});
        register_bitmap_font(font->font());
        return font;
    }();
    (void)hand_made;
}

// The base style of the text tests, which copy it and change single fields. The family has to be
// the name the hand-made font is found under.
const test_support::TextStyle hand_style{.family = "Hand", .color = ink};

// A text in a box at (10, 20), 40 high: its first "A" covers columns 11 to 13 and rows 28 to 32.
TextSceneRc hand_text(std::string_view text, float width = 60,
                      const test_support::TextStyle& style = hand_style) {
    // The font has to be registered before the text is drawn with its family. The positions follow
    // from its measures: the pen starts at column 10 and the bitmap one further right. The
    // baseline is at 20 + 11 = 31, the bitmap ends 2 below it at 33 and is 5 high, so it starts at
    // 28.
    register_hand_made_font();
    TextSceneRc scene = make_root_component<TextScene>();
    scene->place(0, 0, 0, 100, 60);
    scene->place(TextScene::text_index(0), 10, 20, width, 40);
    test_support::style_text(scene->texts[0], text, style);
    return scene;
}

// Each call draws into a new frame, so results do not add up from case to case.
PaintedArea painted(const TextSceneRc& scene, ScaleFactor scale = ScaleFactor(1)) {
    Frame frame(100, 80, page);
    render_frame(scene, frame, scale);
    return painted_area(frame, page);
}

TEST(SceneBuilderTextTest, GlyphsFollowThePenAlongTheBaseline) {
    // One "A" inks 10 of its 15 pixels. In "A A" the second pen position is 10 + 7 + 4 = 21, so
    // its bitmap covers columns 22 to 24. With the missing character between them it is 10 + 7 +
    // 12 = 29, and the columns are 30 to 32.
    const struct {
        std::string_view text;
        PaintedArea painted;
    } cases[] = {
        {"A", {10, box(11, 28, 14, 33)}},
        {"A A", {20, box(11, 28, 25, 33)}},      // the space advances 4 and draws nothing
        {"A\u00E9A", {20, box(11, 28, 33, 33)}}, // "é" is not in the font: 12 pixels
        {" A", {10, box(15, 28, 18, 33)}},
        {"A\nA", {20, box(11, 28, 14, 47)}}, // the next line 14 lower
        {" ", {}},
        {" \n\t", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(painted(hand_text(c.text)), c.painted);
    }
}

TEST(SceneBuilderTextTest, AnInkedGlyphPixelHasTheTextColour) {
    Frame frame(100, 80, page);
    render_frame(hand_text("A"), frame);
    // The bitmap's top row is 0, 255, 0 and its second 255, 0, 255.
    EXPECT_EQ(frame.at(12, 28), ink_pixel);
    // Pixels the bitmap leaves empty keep the page colour: a glyph brings no background of its
    // own.
    EXPECT_EQ(frame.at(11, 28), page);
    EXPECT_EQ(frame.at(11, 29), ink_pixel);
    EXPECT_EQ(frame.at(12, 29), page);
}

TEST(SceneBuilderTextTest, AnElidedLineEndsInTheEllipsisAndAClippedOneAtTheBox) {
    test_support::TextStyle elided = hand_style;
    // Two "A"s and the ellipsis would need 7 + 7 + 10 = 24 pixels, more than the 20 there are, so
    // one "A" stays. The count is its 10 pixels plus the single inked one of the ellipsis. The
    // clipped cases use the unchanged hand_style and lose pixels at the box's edge instead of
    // whole letters to an ellipsis.
    elided.overflow = TextOverflow::Elide;
    // In 20 pixels, one "A" leaves room for the 10 of "…", whose inked pixel is at column 18
    // of the row above the baseline.
    EXPECT_EQ(painted(hand_text("AAAAA", 20, elided)), (PaintedArea{11, box(11, 28, 19, 33)}));
    // Clipped to the box at column 30: the "A"s at 11, 18 and 25 are whole, the next is gone.
    EXPECT_EQ(painted(hand_text("AAAAA", 20)), (PaintedArea{30, box(11, 28, 28, 33)}));
    // Two pixels wide: the first column of the first "A" is all that shows.
    EXPECT_EQ(painted(hand_text("A", 2)), (PaintedArea{4, box(11, 29, 12, 33)}));
}

TEST(SceneBuilderTextTest, AlignmentMovesTheLinesInTheBox) {
    test_support::TextStyle style = hand_style;
    // Aligned right, the pen starts at 70 - 7 = 63 and the ink at 64. Aligned to the bottom, the
    // glyph's first row moves from 28 to 28 + 26 = 54.
    style.horizontal = TextHorizontalAlignment::Right;
    style.vertical = TextVerticalAlignment::Bottom;
    // The line of 7 ends at 10 + 60; the box's 40 rows hold the 14 of the line 26 rows down.
    EXPECT_EQ(painted(hand_text("A", 60, style)), (PaintedArea{10, box(64, 54, 67, 59)}));
    style.horizontal = TextHorizontalAlignment::Center;
    style.vertical = TextVerticalAlignment::Center;
    // 60 / 2 - 7 / 2 = 27; 40 / 2 - 14 / 2 = 13.
    EXPECT_EQ(painted(hand_text("A", 60, style)), (PaintedArea{10, box(38, 41, 41, 46)}));
}

TEST(SceneBuilderTextTest, TheClipAndTheOpacityApply) {
    register_hand_made_font();
    TextSceneRc scene = make_root_component<TextScene>();
    scene->place(0, 0, 0, 100, 60);
    // Clipped to the first two columns of the glyph.
    scene->place(TextScene::clip_index(), 11, 0, 2, 60);
    // The offset of -1 undoes part of the clip's 11, so the pen is at column 10 as in the other
    // tests and the clip keeps columns 11 and 12 of the glyph. These hold 4 and 2 inked pixels,
    // the 6 expected below.
    scene->place(TextScene::clipped_index(), -1, 20, 60, 20);
    test_support::style_text(scene->clipped, "A", hand_style);
    // At half opacity, 40 pixels further right.
    scene->place(TextScene::opacity_index(), 50, 0, 50, 60);
    scene->opacity.opacity.set(0.5f);
    scene->place(TextScene::faded_index(), 0, 20, 40, 20);
    test_support::style_text(scene->faded, "A", hand_style);
    Frame frame(100, 80, page);
    render_frame(scene, frame);
    // Both texts share one frame. The copy has its right half reset to the page colour, so that
    // the clipped text can be measured without the faded one.
    Frame clipped_only = frame;
    for (std::uint32_t y = 0; y < 80; ++y) {
        for (std::uint32_t x = 50; x < 100; ++x) {
            clipped_only.pixels[y * 100 + x] = page;
        }
    }
    EXPECT_EQ(painted_area(clipped_only, page), (PaintedArea{6, box(11, 28, 13, 33)}));
    // The faded text's pen is at column 50, its bitmap starts at 51, and the inked pixel of its
    // top row is the middle one, at 52. Half opacity turns the ink's alpha into 127.
    EXPECT_EQ(frame.at(52, 28), blended(page, PremultipliedRgbaColor::premultiply(
                                                  ink.red, ink.green, ink.blue, 127)));
}

TEST(SceneBuilderTextTest, TransparentAndInvisibleTextsDrawNothing) {
    // Two separate reasons to draw nothing: a colour with an alpha of 0 in a box of normal size,
    // and an opaque colour in a box of no width.
    test_support::TextStyle clear = hand_style;
    clear.color = Color::from_argb_u8(0, 0x10, 0x20, 0x30);
    EXPECT_EQ(painted(hand_text("A", 60, clear)), PaintedArea{});
    EXPECT_EQ(painted(hand_text("A", 0)), PaintedArea{});
}

// At twice the scale the 12 pixels asked for are 24 and the item lies at (20, 40): the 24-pixel
// set has the same bitmap, 23 of ascent.
TEST(SceneBuilderTextTest, TheScaleFactorChoosesTheSizeAndPlacesTheText) {
    // The pen is at 20 and the baseline at 40 + 23 = 63, so the bitmap covers rows 60 to 64. It
    // keeps its 3 by 5 pixels, because a larger size is chosen from the font and the bitmap itself
    // is not enlarged.
    EXPECT_EQ(painted(hand_text("A"), ScaleFactor(2)), (PaintedArea{10, box(21, 60, 24, 65)}));
}

TEST(SceneBuilderTextTest, DrawStringStartsAtTheCurrentOrigin) {
    register_hand_made_font();
    Frame frame(100, 80, page);
    SceneBuilder builder({{100, 80}, ScaleFactor(1)}, frame.target(),
                         test_support::whole_frame(frame));
    // There is no item here, so the translation alone sets the origin. It equals the place of the
    // box in hand_text, and the expected area is that of "A A" there.
    builder.translate({10, 20});
    FontRequest request;
    request.family = SharedString("Hand");
    builder.draw_string("A A", request, ink);
    // Starts at the same origin again, since drawing a string does not move it. Spaces have no
    // bitmap, so the count stays at 20.
    builder.draw_string("  ", request, ink);
    EXPECT_EQ(painted_area(frame, page), (PaintedArea{20, box(11, 28, 25, 33)}));
}

// A line of the print queue's length: the frame allocates its state stack, the text its glyphs.
TEST(SceneBuilderTextTest, DrawingAPanelLineAllocatesOnlyTheGlyphs) {
    // Eliding together with word wrap makes the layout break and shorten the text, work that must
    // not bring allocations of its own.
    test_support::TextStyle elided = hand_style;
    elided.overflow = TextOverflow::Elide;
    elided.wrap = TextWrap::WordWrap;
    const TextSceneRc scene =
        hand_text("AAA AAAAAAAA AAAA AAAAA AAA AAAAAAAAAAAAAA AAAAA AAAA AAAAAAAA", 90, elided);
    Frame frame(100, 80, page);
    // Anything set up on first use happens in this frame, before the counter exists.
    render_frame(scene, frame);
    const AllocationCounter counter;
    render_frame(scene, frame);
    // One allocation for the builder's state stack and one for the glyphs of the text, independent
    // of how many letters or lines there are to draw.
    EXPECT_EQ(counter.allocations(), 2u);
    EXPECT_GT(painted_area(frame, page).count, 0u);
}

using SceneBuilderDeathTest = ::testing::Test;

TEST_F(SceneBuilderDeathTest, RestoringMoreStatesThanWereSavedIsFatal) {
    Frame frame(10, 10, page);
    SceneBuilder builder({{10, 10}, ScaleFactor(1)}, frame.target(),
                         test_support::whole_frame(frame));
    builder.save_state();
    // Balances the save, leaving the state the builder started with. The next restore finds
    // nothing saved to return to.
    builder.restore_state();
    // The statement runs in a child process, so the builder of this process is not affected. The
    // anchors make the message the whole of the error output, not just a part of it.
    EXPECT_DEATH(builder.restore_state(), "^called `Option::unwrap\\(\\)` on a `None` value\n$");
}

TEST_F(SceneBuilderDeathTest, AskingForTheWindowWithoutOneIsFatal) {
    Frame frame(10, 10, page);
    SceneBuilder builder({{10, 10}, ScaleFactor(1)}, frame.target(),
                         test_support::whole_frame(frame));
    // The builder was made from a frame alone and was given no window, so there is none to return.
    EXPECT_DEATH(builder.window(), "^called `Option::unwrap\\(\\)` on a `None` value\n$");
}

TEST_F(SceneBuilderDeathTest, DrawingANineSliceImageAsOnePartIsFatal) {
    Frame frame(10, 10, page);
    SceneBuilder builder({{10, 10}, ScaleFactor(1)}, frame.target(),
                         test_support::whole_frame(frame));
    Image image = Image::from_static_textures(icon);
    image.set_nine_slice_edges(2, 2, 2, 2);
    // This call draws a single part of an image. An image with nine-slice edges has to be split
    // into its parts first, and one that arrives here unsplit ends the program.
    EXPECT_DEATH(builder.draw_image_impl(image.inner(), {.clip_rect = {{0, 0}, {20, 20}}}, {}),
                 "^internal error: entered unreachable code\n$");
}

} // namespace
} // namespace korva
