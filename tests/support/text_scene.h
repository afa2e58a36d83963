// Texts for the scene builder's tests and golden frames: on a page, Texts text items, each over
// an outline that shows its box, then a clip and an opacity holding one text each, and a simple
// text. The test places and styles what it shows; texts it leaves empty draw nothing. The
// fonts are the Inter test fonts, registered once per program with register_test_fonts.
//
//     0 Rectangle page
//       1 .. Texts                    BorderRectangle outlines
//       Texts + 1 .. 2 Texts          ComplexText texts
//       clip_index()                  Clip clip: clipped
//       opacity_index()               Opacity opacity: faded
//       simple_index()                SimpleText simple
#pragma once

#include "core/base/fatal.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/clip.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"
#include "core/items/text.h"
#include "renderers/software/fonts/bitmap_fonts.h"
#include "support/fonts/inter_test_fonts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korva::test_support {

// The family of a copy of Inter regular without "…" (nor "●"): its texts are clipped, never
// elided.
inline constexpr std::string_view INTER_WITHOUT_ELLIPSIS = "Inter Clipped";

// Registers Inter regular and medium and the copy without the ellipsis, once per program.
inline void register_test_fonts() {
    static const bool registered = [] {
        static BitmapFont clipped = testing::INTER_REGULAR;
        // The character map is sorted by code point: "…" and "●" are its last two entries.
        const std::span<const CharacterMapEntry> map = clipped.character_map.as_slice();
        if (map.size() < 2 || map[map.size() - 2].code_point != U'\u2026') {
            fatal("the test font's map does not end in the ellipsis and the circle");
        }
        clipped.character_map.len -= 2;
        clipped.family_name = {reinterpret_cast<const std::uint8_t*>(INTER_WITHOUT_ELLIPSIS.data()),
                               static_cast<std::uint32_t>(INTER_WITHOUT_ELLIPSIS.size())};
        register_bitmap_font(testing::INTER_REGULAR);
        register_bitmap_font(testing::INTER_MEDIUM);
        register_bitmap_font(clipped);
        return true;
    }();
    (void)registered;
}

// How a text looks; the defaults are the panel's body text.
struct TextStyle {
    std::string_view family = "Inter";
    float size = 12;
    std::int32_t weight = 400;
    Color color = Color::from_rgb_u8(0x1C, 0x2B, 0x3A);
    TextHorizontalAlignment horizontal = TextHorizontalAlignment::Left;
    TextVerticalAlignment vertical = TextVerticalAlignment::Top;
    TextWrap wrap = TextWrap::NoWrap;
    TextOverflow overflow = TextOverflow::Clip;
    std::int32_t max_lines = 0;
    float letter_spacing = 0;
    float line_height_factor = 0;
};

inline void style_text(ComplexText& item, std::string_view text, const TextStyle& style) {
    item.text.set(SharedString(text));
    item.font_family.set(SharedString(style.family));
    item.font_size.set(LogicalLength(style.size));
    item.font_weight.set(style.weight);
    item.color.set(style.color);
    item.horizontal_alignment.set(style.horizontal);
    item.vertical_alignment.set(style.vertical);
    item.wrap.set(style.wrap);
    item.overflow.set(style.overflow);
    item.max_lines.set(style.max_lines);
    item.letter_spacing.set(LogicalLength(style.letter_spacing));
    item.line_height_factor.set(style.line_height_factor);
}

template <std::uint32_t Texts>
struct TextScene {
    static constexpr std::uint32_t outline_index(std::uint32_t i) { return 1 + i; }
    static constexpr std::uint32_t text_index(std::uint32_t i) { return 1 + Texts + i; }
    static constexpr std::uint32_t clip_index() { return 1 + 2 * Texts; }
    static constexpr std::uint32_t opacity_index() { return clip_index() + 1; }
    static constexpr std::uint32_t simple_index() { return clip_index() + 2; }
    static constexpr std::uint32_t clipped_index() { return clip_index() + 3; }
    static constexpr std::uint32_t faded_index() { return clip_index() + 4; }
    static constexpr std::uint32_t node_count = faded_index() + 1;

    ItemTreeWeak self_weak;
    Rectangle page;
    std::array<BorderRectangle, Texts> outlines;
    std::array<ComplexText, Texts> texts;
    Clip clip;
    Opacity opacity;
    SimpleText simple;
    ComplexText clipped;
    ComplexText faded;
    std::array<LogicalRect, node_count> geometry{};

    static constexpr std::array<ItemTreeNode, node_count> item_tree = [] {
        constexpr std::uint32_t none = node_count; // where leaves' children would start
        std::array<ItemTreeNode, node_count> nodes{};
        nodes[0] = ItemTreeNode::item_node(2 * Texts + 3, 1, 0, 0);
        for (std::uint32_t i = 1; i < clip_index(); ++i) {
            nodes[i] = ItemTreeNode::item_node(0, none, 0, i);
        }
        nodes[clip_index()] = ItemTreeNode::item_node(1, clipped_index(), 0, clip_index());
        nodes[opacity_index()] = ItemTreeNode::item_node(1, faded_index(), 0, opacity_index());
        nodes[simple_index()] = ItemTreeNode::item_node(0, none, 0, simple_index());
        nodes[clipped_index()] = ItemTreeNode::item_node(0, none, clip_index(), clipped_index());
        nodes[faded_index()] = ItemTreeNode::item_node(0, none, opacity_index(), faded_index());
        return nodes;
    }();

    static constexpr auto item_array() {
        using Offset = VOffset<ItemVTable>;
        std::array<Offset, node_count> items{};
        items[0] = KORVA_ITEM(TextScene, page);
        for (std::uint32_t i = 0; i < Texts; ++i) {
            items[outline_index(i)] = Offset::of<BorderRectangle>(offsetof(TextScene, outlines) +
                                                                  i * sizeof(BorderRectangle));
            items[text_index(i)] =
                Offset::of<ComplexText>(offsetof(TextScene, texts) + i * sizeof(ComplexText));
        }
        items[clip_index()] = KORVA_ITEM(TextScene, clip);
        items[opacity_index()] = KORVA_ITEM(TextScene, opacity);
        items[simple_index()] = KORVA_ITEM(TextScene, simple);
        items[clipped_index()] = KORVA_ITEM(TextScene, clipped);
        items[faded_index()] = KORVA_ITEM(TextScene, faded);
        return items;
    }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }

    TextScene() {
        register_test_fonts();
        opacity.opacity.set(1);
        clip.clip.set(true);
    }

    void place(std::uint32_t index, float x, float y, float width, float height) {
        geometry.at(index) = {{x, y}, {width, height}};
    }
    // Text i, and its outline in a hairline of outline_color just outside its box.
    void place_text(std::uint32_t i, float x, float y, float width, float height,
                    Color outline_color = Color::from_rgb_u8(0xC8, 0xC8, 0xC8)) {
        place(outline_index(i), x - 1, y - 1, width + 2, height + 2);
        place(text_index(i), x, y, width, height);
        outlines[i].border_color.set(outline_color);
        outlines[i].border_width.set(LogicalLength(1));
    }
};

} // namespace korva::test_support
