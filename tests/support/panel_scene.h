// A busy test component in the manner of the printer panel's home page, 480 × 272 logical
// pixels: a dark side bar with the panel's icons, two action cards with their pictures, a
// clipped print queue whose rows carry progress bars, four square ink bars with gradients (a
// gradient fills its whole rectangle, so it is not given rounded corners), and a
// translucent popup. It exercises every command the panel's frames use, for golden frames and
// benchmarks.
//
//     0 Rectangle page
//       1 Rectangle side_bar          7 selection, 8 home_icon, 9 ink_icon, 10 settings_icon
//       2 BorderRectangle copy_card   11 copy_image
//       3 BorderRectangle scan_card   12 scan_image
//       4 Clip queue                  13-17 rows, each with its progress bar 23-27
//       5 Empty ink                   18-21 ink bars
//       6 Opacity overlay             22 popup: 28 highlight, 29 check
#pragma once

#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/clip.h"
#include "core/items/empty.h"
#include "core/items/image_item.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"
#include "demo/assets/embedded_images.h"
#include "support/gallery_scene.h"

#include <array>
#include <cstdint>

namespace korva::test_support {

// The constructor sets the look and rectangle of a fixed set of 30 items and takes no parameters,
// so a scene needs no further setup calls to have its content. The node index ties everything
// together: item_tree gives the nesting, item_array maps each index to a member, and place files a
// rectangle under the same index, which item_geometry later hands back. Adding, removing or moving
// an item therefore means renumbering both tables and the place calls in step. Rectangles are
// relative to the parent node, not to the window.
struct PanelScene {
    ItemTreeWeak self_weak;
    Rectangle page;
    Rectangle side_bar;
    BorderRectangle copy_card;
    BorderRectangle scan_card;
    Clip queue;
    Empty ink;
    Opacity overlay;
    BorderRectangle selection;
    ImageItem home_icon;
    ImageItem ink_icon;
    ImageItem settings_icon;
    ImageItem copy_image;
    ImageItem scan_image;
    BorderRectangle row0, row1, row2, row3, row4;
    BorderRectangle bar0, bar1, bar2, bar3;
    BorderRectangle popup;
    BorderRectangle progress0, progress1, progress2, progress3, progress4;
    ImageItem highlight;
    ImageItem check;
    // One rectangle per node, all zero until place fills them. These are plain values and not
    // properties, so writing an entry later notifies nothing that has already read it.
    std::array<LogicalRect, 30> geometry{};

    // Each entry gives the child count, the index of the first child, the parent and the index
    // into item_array. Siblings must lie next to each other, since a node names just its first
    // child: node 1 with (4, 7, 0, 1) owns nodes 7 to 10. Leaves have count 0 and point at 30, one
    // past the last node.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(6, 1, 0, 0),    ItemTreeNode::item_node(4, 7, 0, 1),
        ItemTreeNode::item_node(1, 11, 0, 2),   ItemTreeNode::item_node(1, 12, 0, 3),
        ItemTreeNode::item_node(5, 13, 0, 4),   ItemTreeNode::item_node(4, 18, 0, 5),
        ItemTreeNode::item_node(1, 22, 0, 6),   ItemTreeNode::item_node(0, 30, 1, 7),
        ItemTreeNode::item_node(0, 30, 1, 8),   ItemTreeNode::item_node(0, 30, 1, 9),
        ItemTreeNode::item_node(0, 30, 1, 10),  ItemTreeNode::item_node(0, 30, 2, 11),
        ItemTreeNode::item_node(0, 30, 3, 12),  ItemTreeNode::item_node(1, 23, 4, 13),
        ItemTreeNode::item_node(1, 24, 4, 14),  ItemTreeNode::item_node(1, 25, 4, 15),
        ItemTreeNode::item_node(1, 26, 4, 16),  ItemTreeNode::item_node(1, 27, 4, 17),
        ItemTreeNode::item_node(0, 30, 5, 18),  ItemTreeNode::item_node(0, 30, 5, 19),
        ItemTreeNode::item_node(0, 30, 5, 20),  ItemTreeNode::item_node(0, 30, 5, 21),
        ItemTreeNode::item_node(2, 28, 6, 22),  ItemTreeNode::item_node(0, 30, 13, 23),
        ItemTreeNode::item_node(0, 30, 14, 24), ItemTreeNode::item_node(0, 30, 15, 25),
        ItemTreeNode::item_node(0, 30, 16, 26), ItemTreeNode::item_node(0, 30, 17, 27),
        ItemTreeNode::item_node(0, 30, 22, 28), ItemTreeNode::item_node(0, 30, 22, 29),
    };
    // The order must follow the node indices, because the last number of every item_tree entry
    // equals its own position. Swapping two lines here would give a node the wrong member while
    // its rectangle stayed put.
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(PanelScene, page),          KORVA_ITEM(PanelScene, side_bar),
            KORVA_ITEM(PanelScene, copy_card),     KORVA_ITEM(PanelScene, scan_card),
            KORVA_ITEM(PanelScene, queue),         KORVA_ITEM(PanelScene, ink),
            KORVA_ITEM(PanelScene, overlay),       KORVA_ITEM(PanelScene, selection),
            KORVA_ITEM(PanelScene, home_icon),     KORVA_ITEM(PanelScene, ink_icon),
            KORVA_ITEM(PanelScene, settings_icon), KORVA_ITEM(PanelScene, copy_image),
            KORVA_ITEM(PanelScene, scan_image),    KORVA_ITEM(PanelScene, row0),
            KORVA_ITEM(PanelScene, row1),          KORVA_ITEM(PanelScene, row2),
            KORVA_ITEM(PanelScene, row3),          KORVA_ITEM(PanelScene, row4),
            KORVA_ITEM(PanelScene, bar0),          KORVA_ITEM(PanelScene, bar1),
            KORVA_ITEM(PanelScene, bar2),          KORVA_ITEM(PanelScene, bar3),
            KORVA_ITEM(PanelScene, popup),         KORVA_ITEM(PanelScene, progress0),
            KORVA_ITEM(PanelScene, progress1),     KORVA_ITEM(PanelScene, progress2),
            KORVA_ITEM(PanelScene, progress3),     KORVA_ITEM(PanelScene, progress4),
            KORVA_ITEM(PanelScene, highlight),     KORVA_ITEM(PanelScene, check),
        };
    }
    // An index of 30 or more throws std::out_of_range instead of reading past the table.
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index); }

    PanelScene() {
        const Color white = Color::from_rgb_u8(255, 255, 255);
        const Color accent = Color::from_rgb_u8(0x00, 0x5F, 0xB8);
        const Color line = Color::from_rgb_u8(0xD0, 0xD0, 0xD0);
        place(0, 0, 0, 480, 272);
        page.background.set(Color::from_rgb_u8(0xF3, 0xF3, 0xF3));

        place(1, 0, 0, 64, 272);
        side_bar.background.set(Color::from_rgb_u8(0x1C, 0x2B, 0x3A));
        // The selection is a sibling of the icons, not their parent, so both use side bar
        // coordinates. Its centre is at 32, 50, the same as that of the home icon placed next.
        place(7, 10, 30, 44, 40);
        paint_card(selection, accent, {}, 0, 10);
        place(8, 22, 40, 20, 20);
        home_icon.source.set(Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_0));
        place(9, 22, 100, 20, 20);
        ink_icon.source.set(Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_1));
        place(10, 22, 160, 20, 20);
        settings_icon.source.set(Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_2));

        place(2, 80, 16, 112, 104);
        paint_card(copy_card, white, line, 1, 14);
        // Relative to the card: 4, 4 here is 84, 20 in the page, and 104 x 96 leaves a margin of 4
        // on all four sides.
        place(11, 4, 4, 104, 96);
        copy_image.source.set(Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_3));
        place(3, 80, 132, 112, 104);
        paint_card(scan_card, white, line, 1, 14);
        place(12, 4, 4, 104, 95);
        scan_image.source.set(Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_4));

        // The last row reaches below the queue and is cut by its clip.
        place(4, 208, 16, 160, 240);
        queue.clip.set(true);
        queue.border_width.set(LogicalLength(1));
        queue.border_top_left_radius.set(LogicalLength(10));
        // Entry i of both arrays belongs together: progress bar node 23 + i is the child of row
        // node 13 + i.
        BorderRectangle* rows[] = {&row0, &row1, &row2, &row3, &row4};
        BorderRectangle* bars[] = {&progress0, &progress1, &progress2, &progress3, &progress4};
        for (std::uint32_t i = 0; i < 5; ++i) {
            // Rows are 48 high with a gap of 4. The fifth starts at 208 and ends at 256, which is
            // 16 more than the queue's height of 240.
            const auto y = static_cast<float>(i * 52);
            place(13 + i, 0, y, 160, 48);
            paint_card(*rows[i], white, line, 1, 10);
            // The full track would be 136, the row's 160 less 12 at either end. Row i fills (i +
            // 1) / 6 of it, from about 22.7 in the first row to about 113.3 in the last, so the
            // widths differ and most are fractional.
            place(23 + i, 12, 30, 136.0f * static_cast<float>(i + 1) / 6, 8);
            paint_card(*bars[i], accent, {}, 0, 4);
        }

        place(5, 384, 16, 80, 240);
        const std::uint32_t inks[] = {0xFF00B7EB, 0xFFD0207A, 0xFFF2C400, 0xFF202020};
        BorderRectangle* ink_bars[] = {&bar0, &bar1, &bar2, &bar3};
        for (std::uint32_t i = 0; i < 4; ++i) {
            // A step of 20 leaves 6 between bars, and the last one ends at 74 of the 80 available.
            // From 40 down, a height of 200 reaches the parent's bottom edge exactly.
            place(18 + i, static_cast<float>(i * 20), 40, 14, 200);
            // The mask keeps the colour channels and cuts the alpha from 0xFF to 0x40, so
            // 0xFF00B7EB fades to 0x4000B7EB. This relies on the inks being opaque.
            const GradientStop stops[] = {{Color::from_argb_encoded(inks[i]), 0},
                                          {Color::from_argb_encoded(inks[i] & 0x40FFFFFF), 1}};
            paint_card(*ink_bars[i], LinearGradientBrush(0, stops), line, 1);
        }

        // Overlaps the lower part of both the queue and the ink bars, so the translucent popup has
        // varied content behind it. The opacity is set on this parent, and the popup fills it
        // exactly.
        place(6, 300, 180, 170, 80);
        overlay.opacity.set(0.85f);
        place(22, 0, 0, 170, 80);
        paint_card(popup, white, Color::from_rgb_u8(0xB0, 0xB0, 0xB0), 1, 14);
        place(28, 10, 10, 95, 36);
        highlight.source.set(Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_7));
        place(29, 120, 18, 20, 20);
        check.source.set(Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_8));
        // The one image here that is given a tint; the others leave colorize unset.
        check.colorize.set(accent);
    }

private:
    void place(std::uint32_t index, float x, float y, float width, float height) {
        geometry.at(index) = {{x, y}, {width, height}};
    }
};

} // namespace korva::test_support
