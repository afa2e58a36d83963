// A test component for golden frames: on a page, Cards rounded rectangles and Images images
// side by side, then a clip holding one card and an opacity holding a card and an image. The
// test places and paints what it shows; items it leaves alone draw nothing.
//
//     0 Rectangle page
//       1 .. Cards                        BorderRectangle cards
//       Cards + 1 .. Cards + Images       ImageItem images
//       clip_index()                      Clip clip: clipped
//       opacity_index()                   Opacity opacity: faded, faded_image
#pragma once

#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/clip.h"
#include "core/items/image_item.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace korva::test_support {

template <std::uint32_t Cards, std::uint32_t Images>
struct GalleryScene {
    static constexpr std::uint32_t node_count = Cards + Images + 6;
    static constexpr std::uint32_t card_index(std::uint32_t i) { return 1 + i; }
    static constexpr std::uint32_t image_index(std::uint32_t i) { return 1 + Cards + i; }
    static constexpr std::uint32_t clip_index() { return 1 + Cards + Images; }
    static constexpr std::uint32_t opacity_index() { return clip_index() + 1; }
    static constexpr std::uint32_t clipped_index() { return clip_index() + 2; }
    static constexpr std::uint32_t faded_index() { return clip_index() + 3; }
    static constexpr std::uint32_t faded_image_index() { return clip_index() + 4; }

    ItemTreeWeak self_weak;
    Rectangle page;
    std::array<BorderRectangle, Cards> cards;
    std::array<ImageItem, Images> images;
    Clip clip;
    Opacity opacity;
    BorderRectangle clipped;
    BorderRectangle faded;
    ImageItem faded_image;
    std::array<LogicalRect, node_count> geometry{};

    static constexpr std::array<ItemTreeNode, node_count> item_tree = [] {
        constexpr std::uint32_t none = node_count; // where leaves' children would start
        std::array<ItemTreeNode, node_count> nodes{};
        nodes[0] = ItemTreeNode::item_node(Cards + Images + 2, 1, 0, 0);
        for (std::uint32_t i = 1; i < clip_index(); ++i) {
            nodes[i] = ItemTreeNode::item_node(0, none, 0, i);
        }
        nodes[clip_index()] = ItemTreeNode::item_node(1, clipped_index(), 0, clip_index());
        nodes[opacity_index()] = ItemTreeNode::item_node(2, faded_index(), 0, opacity_index());
        nodes[clipped_index()] = ItemTreeNode::item_node(0, none, clip_index(), clipped_index());
        nodes[faded_index()] = ItemTreeNode::item_node(0, none, opacity_index(), faded_index());
        nodes[faded_image_index()] =
            ItemTreeNode::item_node(0, none, opacity_index(), faded_image_index());
        return nodes;
    }();

    static constexpr auto item_array() {
        using Offset = VOffset<ItemVTable>;
        std::array<Offset, node_count> items{};
        items[0] = KORVA_ITEM(GalleryScene, page);
        for (std::uint32_t i = 0; i < Cards; ++i) {
            items[card_index(i)] = Offset::of<BorderRectangle>(offsetof(GalleryScene, cards) +
                                                               i * sizeof(BorderRectangle));
        }
        for (std::uint32_t i = 0; i < Images; ++i) {
            items[image_index(i)] =
                Offset::of<ImageItem>(offsetof(GalleryScene, images) + i * sizeof(ImageItem));
        }
        items[clip_index()] = KORVA_ITEM(GalleryScene, clip);
        items[opacity_index()] = KORVA_ITEM(GalleryScene, opacity);
        items[clipped_index()] = KORVA_ITEM(GalleryScene, clipped);
        items[faded_index()] = KORVA_ITEM(GalleryScene, faded);
        items[faded_image_index()] = KORVA_ITEM(GalleryScene, faded_image);
        return items;
    }
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }

    GalleryScene() { opacity.opacity.set(1); }

    void place(std::uint32_t index, float x, float y, float width, float height) {
        geometry.at(index) = {{x, y}, {width, height}};
    }
};

// Paints a card: its background, a border and one radius for every corner.
inline void paint_card(BorderRectangle& card, const Brush& background, Color border = {},
                       float border_width = 0, float radius = 0) {
    card.background.set(background);
    card.border_color.set(border);
    card.border_width.set(LogicalLength(border_width));
    card.border_top_left_radius.set(LogicalLength(radius));
    card.border_top_right_radius.set(LogicalLength(radius));
    card.border_bottom_right_radius.set(LogicalLength(radius));
    card.border_bottom_left_radius.set(LogicalLength(radius));
}

} // namespace korva::test_support
