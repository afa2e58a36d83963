// Golden frames drawn from item trees through the scene builder: rounded cards with borders at
// the panel's radii, gradients, clips and opacity; the panel's embedded images in every texture
// format, scaled, colorized and as a nine-slice shadow; a panel-like page drawn whole and then
// only where it changed; and a rotated window. Regenerate with KORVA_UPDATE_GOLDEN=1 after a
// deliberate change, and look at the result.

#include "demo/assets/embedded_images.h"
#include "renderers/software/scene_builder.h"
#include "support/gallery_scene.h"
#include "support/golden_image.h"
#include "support/panel_scene.h"
#include "support/scene_frame.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

using test_support::Frame;
using test_support::paint_card;
using test_support::render_frame;

constexpr Color page = Color::from_rgb_u8(0xF3, 0xF3, 0xF3);
constexpr Color white = Color::from_rgb_u8(0xFF, 0xFF, 0xFF);
constexpr Color accent = Color::from_rgb_u8(0x00, 0x5F, 0xB8);
constexpr Color dark = Color::from_rgb_u8(0x1C, 0x2B, 0x3A);
constexpr Color line = Color::from_rgb_u8(0xC8, 0xC8, 0xC8);

GradientStop stop(std::uint32_t argb, float position) {
    return {Color::from_argb_encoded(argb), position};
}

Image embedded(std::size_t number) {
    return Image::from_static_textures(*EMBEDDED_IMAGES.at(number));
}

using Cards = test_support::GalleryScene<14, 1>;

VRc<ItemTreeVTable, Cards> cards_scene() {
    auto scene = make_root_component<Cards>();
    Cards& s = *scene;
    s.place(0, 0, 0, 480, 272);
    s.page.background.set(page);
    // The panel's radii with their borders, and without a border.
    s.place(1, 8, 8, 110, 80);
    paint_card(s.cards[0], white, line, 1, 10);
    s.place(2, 126, 8, 110, 80);
    paint_card(s.cards[1], white, accent, 2, 14);
    s.place(3, 244, 8, 110, 80);
    paint_card(s.cards[2], accent, Color::from_rgb_u8(0x00, 0x30, 0x70), 3, 30);
    s.place(4, 362, 8, 110, 80);
    paint_card(s.cards[3], accent, {}, 0, 30);
    // A border wider than the radius; radii on one side; different radii on every corner.
    s.place(5, 8, 96, 110, 60);
    paint_card(s.cards[4], white, accent, 14, 10);
    s.place(6, 126, 96, 110, 28);
    paint_card(s.cards[5], white, line, 1);
    s.cards[5].border_top_right_radius.set(LogicalLength(14));
    s.cards[5].border_bottom_right_radius.set(LogicalLength(14));
    s.place(7, 126, 130, 110, 26);
    paint_card(s.cards[6], accent);
    s.cards[6].border_top_left_radius.set(LogicalLength(13));
    s.cards[6].border_bottom_left_radius.set(LogicalLength(13));
    s.place(8, 244, 96, 110, 60);
    paint_card(s.cards[7], white, accent, 2);
    s.cards[7].border_top_left_radius.set(LogicalLength(2));
    s.cards[7].border_top_right_radius.set(LogicalLength(10));
    s.cards[7].border_bottom_right_radius.set(LogicalLength(20));
    s.cards[7].border_bottom_left_radius.set(LogicalLength(30));
    // Gradients: linear with a border, radial, conic, and a fading linear one.
    const GradientStop three[] = {stop(0xFFE03030, 0), stop(0xFF30C030, 0.5f), stop(0xFF3030E0, 1)};
    const GradientStop wheel[] = {stop(0xFFFF0000, 0), stop(0xFF00FF00, 0.33f),
                                  stop(0xFF0000FF, 0.66f), stop(0xFFFF0000, 1)};
    const GradientStop fading[] = {stop(0xFF005FB8, 0.1f), stop(0x00005FB8, 0.9f)};
    s.place(9, 362, 96, 110, 60);
    paint_card(s.cards[8], LinearGradientBrush(90, three), Color::from_rgb_u8(0, 0, 0), 2, 14);
    s.place(10, 8, 164, 100, 100);
    paint_card(s.cards[9], RadialGradientBrush::circle(three), {}, 0, 30);
    s.place(11, 116, 164, 100, 100);
    paint_card(s.cards[10], ConicGradientBrush(0, std::nanf(""), std::nanf(""), wheel), dark, 3,
               50);
    s.place(12, 224, 164, 120, 46);
    paint_card(s.cards[11], LinearGradientBrush(135, fading), line, 1, 10);
    // A translucent card over its neighbours, and one half outside the frame.
    s.place(13, 190, 60, 90, 60);
    paint_card(s.cards[12], Color::from_argb_encoded(0x80FF8000),
               Color::from_argb_encoded(0xC0202020), 2, 14);
    s.place(14, 440, 230, 80, 80);
    paint_card(s.cards[13], white, accent, 2, 30);
    // A glyph-like alpha map on a card.
    s.place(15, 232, 218, 40, 40);
    s.images[0].source.set(embedded(0));
    s.images[0].colorize.set(accent);
    // A clip with a border and radius cuts its card rectangularly at the content box.
    s.place(Cards::clip_index(), 352, 164, 80, 56);
    s.clip.clip.set(true);
    s.clip.border_width.set(LogicalLength(4));
    s.clip.border_top_left_radius.set(LogicalLength(20));
    s.place(Cards::clipped_index(), -20, -20, 90, 70);
    paint_card(s.clipped, dark, white, 3, 30);
    // A half-transparent group of a card and an image.
    s.place(Cards::opacity_index(), 280, 218, 150, 50);
    s.opacity.opacity.set(0.5f);
    s.place(Cards::faded_index(), 0, 0, 150, 50);
    paint_card(s.faded, accent, dark, 2, 14);
    s.place(Cards::faded_image_index(), 60, 15, 20, 20);
    s.faded_image.source.set(embedded(0));
    return scene;
}

TEST(SceneBuilderGoldenTest, RoundedCardsGradientsClipsAndOpacity) {
    Frame frame(480, 272);
    render_frame(cards_scene(), frame);
    EXPECT_GOLDEN_FRAME(frame, "scene_cards");
}

// The same scene drawn into a buffer holding the window turned a quarter clockwise.
TEST(SceneBuilderGoldenTest, ARotatedWindowTurnsEverything) {
    Frame frame(272, 480);
    render_frame(cards_scene(), frame, ScaleFactor(1), RenderingRotation::Rotate90);
    EXPECT_GOLDEN_FRAME(frame, "scene_cards_rotated");
}

using Images = test_support::GalleryScene<2, 23>;

TEST(SceneBuilderGoldenTest, EmbeddedImagesInEveryFormat) {
    auto scene = make_root_component<Images>();
    Images& s = *scene;
    s.place(0, 0, 0, 480, 272);
    s.page.background.set(page);
    // The icons at their size on the dark side bar's colour, and colorized on the page.
    s.place(1, 8, 8, 200, 36);
    paint_card(s.cards[0], dark, {}, 0, 8);
    const std::size_t icons[] = {0, 1, 2, 5, 8, 10};
    for (std::uint32_t i = 0; i < 6; ++i) {
        const auto x = static_cast<float>(16 + 32 * i);
        s.place(Images::image_index(i), x, 16, 20, 20);
        s.images[i].source.set(embedded(icons[i]));
        s.place(Images::image_index(6 + i), x, 52, 20, 20);
        s.images[6 + i].source.set(embedded(icons[i]));
        s.images[6 + i].colorize.set(accent);
    }
    // Enlarged icons: an alpha map and a premultiplied one.
    s.place(Images::image_index(12), 216, 8, 64, 64);
    s.images[12].source.set(embedded(0));
    s.images[12].colorize.set(dark);
    s.place(Images::image_index(13), 288, 8, 64, 64);
    s.images[13].source.set(embedded(2));
    // RGB pictures: natural size, halved, contained and covering.
    s.place(Images::image_index(14), 8, 84, 104, 96);
    s.images[14].source.set(embedded(3));
    s.place(Images::image_index(15), 120, 84, 52, 48);
    s.images[15].source.set(embedded(4));
    s.place(2, 180, 84, 120, 60);
    paint_card(s.cards[1], white, line, 1);
    s.place(Images::image_index(16), 180, 84, 120, 60);
    s.images[16].source.set(embedded(12));
    s.images[16].image_fit.set(ImageFit::Contain);
    s.place(Images::image_index(17), 308, 84, 60, 60);
    s.images[17].source.set(embedded(12));
    s.images[17].image_fit.set(ImageFit::Cover);
    s.place(Images::image_index(18), 376, 84, 96, 40);
    s.images[18].source.set(embedded(11));
    // The switch, the popup's highlight and the push button, premultiplied and RGB.
    s.place(Images::image_index(19), 8, 188, 48, 48);
    s.images[19].source.set(embedded(9));
    s.place(Images::image_index(20), 64, 188, 190, 72);
    s.images[20].source.set(embedded(7));
    s.place(Images::image_index(21), 262, 188, 129, 37);
    s.images[21].source.set(embedded(11));
    s.place(Images::image_index(22), 262, 232, 20, 20);
    s.images[22].source.set(embedded(5));
    // Faded: a picture at half opacity over a card.
    s.place(Images::opacity_index(), 376, 132, 96, 130);
    s.opacity.opacity.set(0.5f);
    s.place(Images::faded_index(), 0, 0, 96, 130);
    paint_card(s.faded, accent, {}, 0, 14);
    s.place(Images::faded_image_index(), 0, 20, 96, 88);
    s.faded_image.source.set(embedded(3));
    Frame frame(480, 272);
    render_frame(scene, frame);
    EXPECT_GOLDEN_FRAME(frame, "scene_images");
}

// The combo box popup's shadow: a nine-slice image around a white card, at the popup's size
// and stretched narrow and tall.
TEST(SceneBuilderGoldenTest, NineSliceShadows) {
    using Shadows = test_support::GalleryScene<2, 2>;
    auto scene = make_root_component<Shadows>();
    Shadows& s = *scene;
    s.place(0, 0, 0, 480, 272);
    s.page.background.set(page);
    Image shadow = embedded(6);
    shadow.set_nine_slice_edges(50, 50, 100, 100);
    s.place(Shadows::image_index(0), 8, 10, 262, 244);
    s.images[0].source.set(shadow);
    s.place(1, 43, 19, 190, 196);
    paint_card(s.cards[0], white, line, 1, 8);
    s.place(Shadows::image_index(1), 290, 10, 180, 250);
    s.images[1].source.set(shadow);
    s.place(2, 325, 19, 108, 202);
    paint_card(s.cards[1], white, line, 1, 8);
    Frame frame(480, 272);
    render_frame(scene, frame);
    EXPECT_GOLDEN_FRAME(frame, "scene_nine_slice");
}

// The panel-like page drawn whole, then with two progress bars changed and its popup faded
// further, redrawn only inside two boxes: the first row's bar and the popup change, the third
// row's bar lies outside the boxes and keeps its old width.
TEST(SceneBuilderGoldenTest, APanelPageWholeAndWhereItChanged) {
    auto scene = make_root_component<test_support::PanelScene>();
    Frame frame(480, 272);
    render_frame(scene, frame);
    EXPECT_GOLDEN_FRAME(frame, "scene_panel");

    scene->geometry[23].size.width = 130;
    scene->geometry[25].size.width = 20;
    scene->overlay.opacity.set(0.4f);
    PhysicalRegion changed;
    changed.push({{208, 16}, {368, 130}});
    changed.push({{300, 180}, {470, 260}});
    render_frame(scene, frame, ScaleFactor(1), RenderingRotation::NoRotation, changed);
    EXPECT_GOLDEN_FRAME(frame, "scene_panel_partial");
}

} // namespace
} // namespace korva
