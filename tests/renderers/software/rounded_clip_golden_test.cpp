// Rounded clips drawn through the scene builder: every kind of command under a clip with radii
// (opaque and translucent rectangles, a rounded card with a border, linear and radial
// gradients, an RGB picture, an alpha map and glyphs), and a rounded clip inside a rounded clip
// inside a rectangular one, in golden frames, upright and in a window turned a quarter; a
// frame redrawn only inside boxes across the clips' corners; and a solid rectangle under a
// rounded clip against the rounded rectangle of the clip's shape. Regenerate with
// KORVA_UPDATE_GOLDEN=1 after a deliberate change, and look at the result.

#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/clip.h"
#include "core/items/empty.h"
#include "core/items/image_item.h"
#include "core/items/rectangle.h"
#include "core/items/text.h"
#include "demo/assets/embedded_images.h"
#include "renderers/software/scene_builder.h"
#include "support/gallery_scene.h"
#include "support/golden_image.h"
#include "support/scene_frame.h"
#include "support/text_scene.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

using test_support::Frame;
using test_support::paint_card;
using test_support::render_frame;

constexpr Color page_color = Color::from_rgb_u8(0xF3, 0xF3, 0xF3);
constexpr Color white = Color::from_rgb_u8(0xFF, 0xFF, 0xFF);
constexpr Color accent = Color::from_rgb_u8(0x00, 0x5F, 0xB8);
constexpr Color dark = Color::from_rgb_u8(0x1C, 0x2B, 0x3A);
constexpr Color pale = Color::from_rgb_u8(0xD6, 0xE6, 0xF5);

GradientStop stop(std::uint32_t argb, float position) {
    return {Color::from_argb_encoded(argb), position};
}

void round_clip(Clip& clip, float top_left, float top_right, float bottom_right, float bottom_left,
                float border_width = 0) {
    clip.clip.set(true);
    clip.border_top_left_radius.set(LogicalLength(top_left));
    clip.border_top_right_radius.set(LogicalLength(top_right));
    clip.border_bottom_right_radius.set(LogicalLength(bottom_right));
    clip.border_bottom_left_radius.set(LogicalLength(bottom_left));
    clip.border_width.set(LogicalLength(border_width));
}

// A clip per kind of command, and the nested clips:
//
//     0 Rectangle page
//       1 Clip solid_clip           7 Rectangle solid, 8 Rectangle translucent
//       2 Clip card_clip            9 BorderRectangle card
//       3 Clip gradient_clip        10 Rectangle linear, 11 Rectangle radial
//       4 Clip image_clip           12 ImageItem photo, 13 ImageItem icon
//       5 Clip text_clip            14 Rectangle text_background, 15 ComplexText text
//       6 Clip rectangular          16 Clip outer
//                                     17 Rectangle outer_fill, 18 Clip inner
//                                       19 Rectangle inner_fill
struct RoundedClipScene {
    static constexpr std::uint32_t node_count = 20;

    ItemTreeWeak self_weak;
    Rectangle page;
    Clip solid_clip;
    Clip card_clip;
    Clip gradient_clip;
    Clip image_clip;
    Clip text_clip;
    Clip rectangular;
    Rectangle solid;
    Rectangle translucent;
    BorderRectangle card;
    Rectangle linear;
    Rectangle radial;
    ImageItem photo;
    ImageItem icon;
    Rectangle text_background;
    ComplexText text;
    Clip outer;
    Rectangle outer_fill;
    Clip inner;
    Rectangle inner_fill;
    std::array<LogicalRect, node_count> geometry{};

    static constexpr std::uint32_t none = node_count;
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(6, 1, 0, 0),     ItemTreeNode::item_node(2, 7, 0, 1),
        ItemTreeNode::item_node(1, 9, 0, 2),     ItemTreeNode::item_node(2, 10, 0, 3),
        ItemTreeNode::item_node(2, 12, 0, 4),    ItemTreeNode::item_node(2, 14, 0, 5),
        ItemTreeNode::item_node(1, 16, 0, 6),    ItemTreeNode::item_node(0, none, 1, 7),
        ItemTreeNode::item_node(0, none, 1, 8),  ItemTreeNode::item_node(0, none, 2, 9),
        ItemTreeNode::item_node(0, none, 3, 10), ItemTreeNode::item_node(0, none, 3, 11),
        ItemTreeNode::item_node(0, none, 4, 12), ItemTreeNode::item_node(0, none, 4, 13),
        ItemTreeNode::item_node(0, none, 5, 14), ItemTreeNode::item_node(0, none, 5, 15),
        ItemTreeNode::item_node(2, 17, 6, 16),   ItemTreeNode::item_node(0, none, 16, 17),
        ItemTreeNode::item_node(1, 19, 16, 18),  ItemTreeNode::item_node(0, none, 18, 19),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(RoundedClipScene, page),
                          KORVA_ITEM(RoundedClipScene, solid_clip),
                          KORVA_ITEM(RoundedClipScene, card_clip),
                          KORVA_ITEM(RoundedClipScene, gradient_clip),
                          KORVA_ITEM(RoundedClipScene, image_clip),
                          KORVA_ITEM(RoundedClipScene, text_clip),
                          KORVA_ITEM(RoundedClipScene, rectangular),
                          KORVA_ITEM(RoundedClipScene, solid),
                          KORVA_ITEM(RoundedClipScene, translucent),
                          KORVA_ITEM(RoundedClipScene, card),
                          KORVA_ITEM(RoundedClipScene, linear),
                          KORVA_ITEM(RoundedClipScene, radial),
                          KORVA_ITEM(RoundedClipScene, photo),
                          KORVA_ITEM(RoundedClipScene, icon),
                          KORVA_ITEM(RoundedClipScene, text_background),
                          KORVA_ITEM(RoundedClipScene, text),
                          KORVA_ITEM(RoundedClipScene, outer),
                          KORVA_ITEM(RoundedClipScene, outer_fill),
                          KORVA_ITEM(RoundedClipScene, inner),
                          KORVA_ITEM(RoundedClipScene, inner_fill)};
    }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }

    void place(std::uint32_t index, float x, float y, float width, float height) {
        geometry.at(index) = {{x, y}, {width, height}};
    }

    RoundedClipScene() {
        test_support::register_test_fonts();
        place(0, 0, 0, 480, 272);
        page.background.set(page_color);

        // Opaque and translucent rectangles reaching past every corner.
        place(1, 8, 8, 100, 80);
        round_clip(solid_clip, 16, 16, 16, 16);
        place(7, -4, -4, 70, 88);
        solid.background.set(accent);
        place(8, 40, 24, 70, 70);
        translucent.background.set(Color::from_argb_encoded(0x80FF8000));

        // A bordered card larger than a clip with a border and four different radii.
        place(2, 120, 8, 110, 80);
        round_clip(card_clip, 24, 6, 30, 0, 3);
        place(9, -8, 8, 100, 90);
        paint_card(card, white, accent, 6, 20);

        // Gradient bands: a linear one on top, a radial one below.
        const GradientStop three[] = {stop(0xFFE03030, 0), stop(0xFF30C030, 0.5f),
                                      stop(0xFF3030E0, 1)};
        place(3, 242, 8, 110, 80);
        round_clip(gradient_clip, 20, 20, 20, 20);
        place(10, 0, 0, 110, 46);
        linear.background.set(LinearGradientBrush(90, three));
        place(11, 0, 40, 110, 40);
        radial.background.set(RadialGradientBrush::circle(three));

        // An RGB picture filling the clip, and an alpha map across its bottom-right corner.
        place(4, 364, 8, 108, 100);
        round_clip(image_clip, 26, 26, 26, 26);
        place(12, -4, -4, 116, 108);
        photo.source.set(Image::from_static_textures(*EMBEDDED_IMAGES.at(3)));
        place(13, 70, 62, 44, 44);
        icon.source.set(Image::from_static_textures(*EMBEDDED_IMAGES.at(0)));
        icon.colorize.set(dark);

        // Lines of glyphs running out of the clip at both ends.
        place(5, 8, 140, 200, 60);
        round_clip(text_clip, 22, 22, 22, 22);
        place(14, 0, 0, 200, 60);
        text_background.background.set(pale);
        place(15, -6, -4, 214, 72);
        test_support::TextStyle style;
        style.size = 14;
        style.color = dark;
        style.wrap = TextWrap::WordWrap;
        test_support::style_text(
            text, "MMMM glyphs cut at the rounded corners of their clip, WWWW and MMMM again, WWWW",
            style);

        // A rounded clip in a rounded clip, both cut by a plain rectangle.
        place(6, 220, 130, 250, 134);
        rectangular.clip.set(true);
        place(16, -30, -20, 220, 130);
        round_clip(outer, 40, 40, 40, 40);
        place(17, 0, 0, 220, 130);
        outer_fill.background.set(accent);
        place(18, 120, 40, 140, 110);
        round_clip(inner, 24, 24, 24, 24, 2);
        place(19, -10, -10, 160, 130);
        const GradientStop wheel[] = {stop(0xFFFF0000, 0), stop(0xFF00FF00, 0.33f),
                                      stop(0xFF0000FF, 0.66f), stop(0xFFFF0000, 1)};
        inner_fill.background.set(ConicGradientBrush(0, std::nanf(""), std::nanf(""), wheel));
    }
};

// Boxes whose edges cross the corners of every clip and the card's rounded sides, overlapping
// one another.
PhysicalRegion corner_boxes() {
    PhysicalRegion region;
    region.push({{0, 0}, {100, 190}});
    region.push({{200, 20}, {480, 165}});
    region.push({{90, 70}, {260, 130}});
    return region;
}

PhysicalRegion turned(const PhysicalRegion& region, PhysicalSizeI16 window) {
    PhysicalRegion result;
    for (const PhysicalBoxI16& box : region.iter_box()) {
        result.push(
            rotated_rect(PhysicalRectI16::from_box(box), window, RenderingRotation::Rotate90)
                .to_box());
    }
    return result;
}

bool in_region(const PhysicalRegion& region, std::int16_t x, std::int16_t y) {
    for (const PhysicalBoxI16& box : region.iter_box()) {
        if (box.contains({x, y})) {
            return true;
        }
    }
    return false;
}

// Inside the region the partial frame shows what the whole one does, outside it what lay
// there before.
void expect_partial_matches_whole(const Frame& whole, const Frame& partial,
                                  const PhysicalRegion& region, Rgb565Pixel before) {
    std::uint32_t mismatches = 0;
    for (std::uint32_t y = 0; y < whole.height; ++y) {
        for (std::uint32_t x = 0; x < whole.width; ++x) {
            const bool inside =
                in_region(region, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
            const Rgb565Pixel expected = inside ? whole.at(x, y) : before;
            if (partial.at(x, y) != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside");
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(RoundedClipGoldenTest, EveryKindOfCommandInsideRoundedClips) {
    auto scene = make_root_component<RoundedClipScene>();
    Frame frame(480, 272);
    render_frame(scene, frame);
    EXPECT_GOLDEN_FRAME(frame, "rounded_clips");
}

TEST(RoundedClipGoldenTest, ARotatedWindowTurnsTheCornersWithIt) {
    auto scene = make_root_component<RoundedClipScene>();
    Frame frame(272, 480);
    render_frame(scene, frame, ScaleFactor(1), RenderingRotation::Rotate90);
    EXPECT_GOLDEN_FRAME(frame, "rounded_clips_rotated");
}

TEST(RoundedClipGoldenTest, ARegionAcrossTheCornersGivesTheWholeFramesPixels) {
    const Rgb565Pixel before = Rgb565Pixel::from_rgb(0x20, 0xC0, 0x40);
    const struct {
        const char* name;
        RenderingRotation rotation;
        std::uint32_t width;
        std::uint32_t height;
    } cases[] = {
        {"upright", RenderingRotation::NoRotation, 480, 272},
        {"turned", RenderingRotation::Rotate90, 272, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = make_root_component<RoundedClipScene>();
        Frame whole(c.width, c.height, before);
        render_frame(scene, whole, ScaleFactor(1), c.rotation);
        const PhysicalRegion region = c.rotation == RenderingRotation::NoRotation
                                          ? corner_boxes()
                                          : turned(corner_boxes(), {480, 272});
        Frame partial(c.width, c.height, before);
        render_frame(scene, partial, ScaleFactor(1), c.rotation, region);
        expect_partial_matches_whole(whole, partial, region, before);
    }
}

// A clip holding a solid rectangle larger than itself, and beside it the rounded rectangle of
// the clip's content box.
//
//     0 Empty root
//       1 Clip clip             3 Rectangle fill
//       2 BorderRectangle shape
struct ClipAgainstShape {
    ItemTreeWeak self_weak;
    Empty root;
    Clip clip;
    BorderRectangle shape;
    Rectangle fill;
    std::array<LogicalRect, 4> geometry{};

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0),
        ItemTreeNode::item_node(1, 3, 0, 1),
        ItemTreeNode::item_node(0, 4, 0, 2),
        ItemTreeNode::item_node(0, 4, 1, 3),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(ClipAgainstShape, root), KORVA_ITEM(ClipAgainstShape, clip),
                          KORVA_ITEM(ClipAgainstShape, shape), KORVA_ITEM(ClipAgainstShape, fill)};
    }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }

    ClipAgainstShape() { geometry[0] = {{0, 0}, {1000, 1000}}; }
};

// The clip's curved edges are the rounded rectangle's: the same pixels, the same coverage.
TEST(RoundedClipTest, ASolidRectangleUnderARoundedClipIsTheRoundedRectangleOfTheClip) {
    const struct {
        const char* name;
        LogicalRect clip;
        float border_width;
        LogicalBorderRadius radius;
        Color color;
        float scale;
        RenderingRotation rotation;
    } cases[] = {
        {"uniform",
         {{10, 10}, {60, 40}},
         0,
         {12, 12, 12, 12},
         accent,
         1,
         RenderingRotation::NoRotation},
        {"every corner its own",
         {{7, 5}, {70, 50}},
         0,
         {2, 10, 24, 0},
         dark,
         1,
         RenderingRotation::NoRotation},
        {"inside a border",
         {{10, 10}, {60, 44}},
         4,
         {16, 16, 16, 16},
         accent,
         1,
         RenderingRotation::NoRotation},
        {"translucent",
         {{10, 10}, {60, 40}},
         0,
         {18, 18, 18, 18},
         Color::from_argb_encoded(0x90E02020),
         1,
         RenderingRotation::NoRotation},
        {"half radii, scaled, off the grid",
         {{5.3f, 4.6f}, {30.5f, 22}},
         1,
         {7.5f, 3, 9, 11},
         accent,
         2,
         RenderingRotation::NoRotation},
        {"a pill",
         {{10, 6}, {24, 60}},
         2,
         {12, 12, 12, 12},
         dark,
         1,
         RenderingRotation::NoRotation},
        {"turned", {{7, 5}, {70, 50}}, 0, {2, 10, 24, 0}, dark, 1, RenderingRotation::Rotate90},
    };
    const Rgb565Pixel background = Rgb565Pixel::from_rgb(0xF0, 0xF0, 0xF0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipContentBox content =
            clip_content_box(c.clip, LogicalLength(c.border_width), c.radius);
        auto clipped = make_root_component<ClipAgainstShape>();
        clipped->geometry[1] = c.clip;
        clipped->clip.clip.set(true);
        clipped->clip.border_width.set(LogicalLength(c.border_width));
        clipped->clip.border_top_left_radius.set(LogicalLength(c.radius.top_left));
        clipped->clip.border_top_right_radius.set(LogicalLength(c.radius.top_right));
        clipped->clip.border_bottom_right_radius.set(LogicalLength(c.radius.bottom_right));
        clipped->clip.border_bottom_left_radius.set(LogicalLength(c.radius.bottom_left));
        clipped->geometry[3] = {{-5, -5}, {c.clip.width() + 10, c.clip.height() + 10}};
        clipped->fill.background.set(c.color);

        auto reference = make_root_component<ClipAgainstShape>();
        reference->geometry[2] = content.rect;
        reference->shape.background.set(c.color);
        reference->shape.border_top_left_radius.set(LogicalLength(content.radius.top_left));
        reference->shape.border_top_right_radius.set(LogicalLength(content.radius.top_right));
        reference->shape.border_bottom_right_radius.set(LogicalLength(content.radius.bottom_right));
        reference->shape.border_bottom_left_radius.set(LogicalLength(content.radius.bottom_left));

        const bool transposing = is_transposing(c.rotation);
        const std::uint32_t width = transposing ? 90 : 180;
        const std::uint32_t height = transposing ? 180 : 90;
        Frame through_clip(width, height, background);
        render_frame(clipped, through_clip, ScaleFactor(c.scale), c.rotation);
        Frame shape(width, height, background);
        render_frame(reference, shape, ScaleFactor(c.scale), c.rotation);
        EXPECT_EQ(through_clip.pixels, shape.pixels);
        // Not a trivial match: something was drawn.
        EXPECT_NE(test_support::painted_area(shape, background).count, 0u);
    }
}

} // namespace
} // namespace korva
