// Golden frames of texts drawn through the scene builder in the Inter test fonts: the nine
// alignments, word and character wrapping with line breaks and line limits, eliding with "…"
// (and clipping in a font without it), a clip, an opacity and a simple text; and a check that a
// turned window turns the glyphs. Each box's
// outline lies just outside it. Regenerate with KORVA_UPDATE_GOLDEN=1 after a deliberate
// change, and look at the result.

#include "renderers/software/scene_builder.h"
#include "support/golden_image.h"
#include "support/scene_frame.h"
#include "support/text_scene.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

using test_support::Frame;
using test_support::render_frame;
using test_support::style_text;
using test_support::TextStyle;

constexpr Color page = Color::from_rgb_u8(0xF3, 0xF3, 0xF3);
constexpr Color accent = Color::from_rgb_u8(0x00, 0x5F, 0xB8);
constexpr Color violet = Color::from_argb_encoded(0xff473f74);
constexpr std::string_view title = "Quarterly report 2024 (final).pdf";
constexpr std::string_view paragraph =
    "The quick brown fox jumps over the lazy dog while the printer warms up.";

template <std::uint32_t Texts>
VRc<ItemTreeVTable, test_support::TextScene<Texts>> text_scene() {
    auto scene = make_root_component<test_support::TextScene<Texts>>();
    scene->place(0, 0, 0, 480, 272);
    scene->page.background.set(page);
    return scene;
}

Frame draw(const ItemTreeRc& scene) {
    Frame frame(480, 272);
    render_frame(scene, frame);
    return frame;
}

TEST(SceneBuilderTextGoldenTest, NineAlignments) {
    auto scene = text_scene<9>();
    constexpr TextHorizontalAlignment across[] = {TextHorizontalAlignment::Left,
                                                  TextHorizontalAlignment::Center,
                                                  TextHorizontalAlignment::Right};
    constexpr TextVerticalAlignment down[] = {
        TextVerticalAlignment::Top, TextVerticalAlignment::Center, TextVerticalAlignment::Bottom};
    for (std::uint32_t row = 0; row < 3; ++row) {
        for (std::uint32_t column = 0; column < 3; ++column) {
            const std::uint32_t i = row * 3 + column;
            scene->place_text(i, 12 + 156.0f * column, 10 + 88.0f * row, 144, 76);
            style_text(scene->texts[i], "Copies: 2",
                       {.size = 14, .horizontal = across[column], .vertical = down[row]});
        }
    }
    EXPECT_GOLDEN_FRAME(draw(scene), "text_alignment");
}

TEST(SceneBuilderTextGoldenTest, WrappingBreaksAndLineLimits) {
    auto scene = text_scene<6>();
    // Word wrap, and character wrap of the same paragraph.
    scene->place_text(0, 12, 10, 140, 120);
    style_text(scene->texts[0], paragraph, {.wrap = TextWrap::WordWrap});
    scene->place_text(1, 170, 10, 140, 120);
    style_text(scene->texts[1], paragraph, {.wrap = TextWrap::CharWrap});
    // A word wider than the box is broken between characters.
    scene->place_text(2, 328, 10, 140, 120);
    style_text(scene->texts[2], "Scan to network-folder-of-accounting done",
               {.size = 14, .wrap = TextWrap::WordWrap});
    // Line feeds break an unwrapped text; trailing spaces do not count when it is right
    // aligned.
    scene->place_text(3, 12, 150, 140, 110);
    style_text(scene->texts[3], "Black\nCyan   \nMagenta\nYellow",
               {.horizontal = TextHorizontalAlignment::Right});
    // Two lines at most, however many the width needs.
    scene->place_text(4, 170, 150, 140, 110);
    style_text(scene->texts[4], paragraph,
               {.size = 14, .weight = 500, .wrap = TextWrap::WordWrap, .max_lines = 2});
    // Centred in both directions, with letter spacing and a line height of 1.5.
    scene->place_text(5, 328, 150, 140, 110);
    style_text(scene->texts[5], "Ink low: order a new cartridge soon",
               {.color = accent,
                .horizontal = TextHorizontalAlignment::Center,
                .vertical = TextVerticalAlignment::Center,
                .wrap = TextWrap::WordWrap,
                .letter_spacing = 1,
                .line_height_factor = 1.5f});
    EXPECT_GOLDEN_FRAME(draw(scene), "text_wrapping");
}

TEST(SceneBuilderTextGoldenTest, ElisionAndClipping) {
    using Scene = test_support::TextScene<6>;
    auto scene = text_scene<6>();
    const TextStyle row_title{
        .size = 15, .weight = 500, .color = violet, .overflow = TextOverflow::Elide};
    // The print queue's row title elided on one line, and in a box that holds little more
    // than the "…".
    scene->place_text(0, 12, 10, 150, 20);
    style_text(scene->texts[0], title, row_title);
    scene->place_text(1, 12, 40, 30, 20);
    style_text(scene->texts[1], title, row_title);
    // A wrapped paragraph limited to two lines in a box of four, the second elided.
    scene->place_text(2, 12, 70, 150, 60);
    style_text(scene->texts[2], paragraph,
               {.wrap = TextWrap::WordWrap, .overflow = TextOverflow::Elide, .max_lines = 2});
    // A title that fits keeps all of itself.
    TextStyle right = row_title;
    right.horizontal = TextHorizontalAlignment::Right;
    scene->place_text(3, 12, 140, 150, 20);
    style_text(scene->texts[3], "Photo.png", right);
    // The font without "…" clips instead.
    TextStyle clipped = row_title;
    clipped.family = test_support::INTER_WITHOUT_ELLIPSIS;
    clipped.weight = 400;
    scene->place_text(4, 12, 170, 150, 20);
    style_text(scene->texts[4], title, clipped);
    // A wrapped paragraph elided on the last line its box holds.
    scene->place_text(5, 190, 10, 150, 30);
    style_text(scene->texts[5], paragraph,
               {.wrap = TextWrap::WordWrap, .overflow = TextOverflow::Elide});
    // A text cut by a clip, a faded one and a simple one.
    scene->place(Scene::clip_index(), 190, 60, 100, 14);
    scene->place(Scene::clipped_index(), 0, 0, 200, 30);
    style_text(scene->clipped, "Clipped at 100 x 14 pixels", {.size = 14});
    scene->place(Scene::opacity_index(), 190, 90, 200, 30);
    scene->opacity.opacity.set(0.4f);
    scene->place(Scene::faded_index(), 0, 0, 200, 30);
    style_text(scene->faded, "Faded to 40 per cent", {.size = 14, .color = accent});
    scene->place(Scene::simple_index(), 190, 120, 200, 20);
    scene->simple.text.set(SharedString("Simple text, 12 pixels"));
    scene->simple.font_size.set(LogicalLength(12));
    scene->simple.color.set(Color::from_rgb_u8(0, 0, 0));
    EXPECT_GOLDEN_FRAME(draw(scene), "text_elision");
}

// A quarter turn of the window draws every glyph pixel where the turn takes it.
TEST(SceneBuilderTextGoldenTest, ARotatedWindowTurnsTheGlyphs) {
    auto scene = text_scene<2>();
    scene->place_text(0, 12, 10, 150, 20);
    style_text(scene->texts[0], title, {.size = 15, .overflow = TextOverflow::Elide});
    scene->place_text(1, 200, 40, 120, 120);
    style_text(scene->texts[1], paragraph, {.wrap = TextWrap::WordWrap});
    const Frame upright = draw(scene);
    for (const RenderingRotation rotation :
         {RenderingRotation::Rotate90, RenderingRotation::Rotate180,
          RenderingRotation::Rotate270}) {
        SCOPED_TRACE(static_cast<int>(rotation));
        const bool transposing = is_transposing(rotation);
        Frame turned(transposing ? 272 : 480, transposing ? 480 : 272);
        render_frame(scene, turned, ScaleFactor(1), rotation);
        std::uint32_t differences = 0;
        for (std::uint32_t y = 0; y < 272; ++y) {
            for (std::uint32_t x = 0; x < 480; ++x) {
                const PhysicalRectI16 pixel = rotated_rect(
                    PhysicalRectI16{{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
                                    {1, 1}},
                    PhysicalSizeI16{480, 272}, rotation);
                const auto bx = static_cast<std::uint32_t>(pixel.min_x());
                const auto by = static_cast<std::uint32_t>(pixel.min_y());
                differences += turned.at(bx, by) == upright.at(x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(differences, 0u);
    }
}

} // namespace
} // namespace korva
