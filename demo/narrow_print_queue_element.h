// NarrowPrintQueueElement: one row of the home page's print queue, a repeated component over
// the queue model. A ShadowBox card covers the row; on it a text column holds the job's status
// line ("63% - PRINTING" while printing) above its title, which is elided at the card's edge.
//
//   node  item                  parent  x, y, width, height           values
//   0     Empty                 none    8, list layout, R, H          the row
//   1     BasicBorderRectangle  0       0, 0, R, H                    the card (a ShadowBox)
//   2     Empty                 0       0, 8, R, the column's height  the text column
//   3, 4  BasicBorderRectangle  1       the card's shadow and face
//   5     ComplexText           2       12, column layout, R - 24     the status line
//   6     ComplexText           2       12, column layout, R - 24     the title line
//
// R is the queue list's width less its padding; H is the text column's preferred height plus
// 16. The column stacks the two lines with padding 12 above and below and 8 between them.
#pragma once

#include "core/base/shared_string.h"
#include "core/base/shared_vector.h"
#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/items/empty.h"
#include "core/items/text.h"
#include "core/layout/box_layout.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"
#include "demo/shadow_box.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korva {

struct NarrowPrintQueueElement {
    enum Node : std::uint32_t {
        ROOT = 0,
        CARD = 1,
        TEXT_COLUMN = 2,
        CARD_SHADOW = 3,
        CARD_FACE = 4,
        STATUS_LINE = 5,
        TITLE_LINE = 6,
    };

    static constexpr float TEXT_COLUMN_Y = 8;
    static constexpr float LINE_X = 12;
    static constexpr float LINE_SPACING = 8;
    static constexpr Padding TEXT_COLUMN_PADDING{12, 12};
    static constexpr std::string_view FONT_FAMILY = "Inter 24pt";
    static constexpr float STATUS_FONT_SIZE = 12;
    static constexpr float TITLE_FONT_SIZE = 15;
    static constexpr Color STATUS_COLOR = Color::from_argb_encoded(0xff6284ff);
    static constexpr Color TITLE_COLOR = Color::from_argb_encoded(0xff473f74);

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    RepeatedRow<described::PrinterQueueItem> repeated;

    Empty root;
    ShadowBox card;
    Empty text_column;
    ComplexText status_line;
    ComplexText title_line;

    // R, the row's width.
    Property<LogicalLength> width;
    Property<LogicalLength> text_column_height;
    // (y, height) of the status line and the title line in the text column.
    Property<SharedVector<float>> text_column_cache;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0), // 0 row
        ItemTreeNode::item_node(2, 3, 0, 1), // 1 card
        ItemTreeNode::item_node(2, 5, 0, 2), // 2 text column
        ItemTreeNode::item_node(0, 5, 1, 3), // 3 card shadow
        ItemTreeNode::item_node(0, 5, 1, 4), // 4 card face
        ItemTreeNode::item_node(0, 7, 2, 5), // 5 status line
        ItemTreeNode::item_node(0, 7, 2, 6), // 6 title line
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(NarrowPrintQueueElement, root),
                          KORVA_ITEM(NarrowPrintQueueElement, card.root),
                          KORVA_ITEM(NarrowPrintQueueElement, text_column),
                          KORVA_ITEM(NarrowPrintQueueElement, card.shadow),
                          KORVA_ITEM(NarrowPrintQueueElement, card.face),
                          KORVA_ITEM(NarrowPrintQueueElement, status_line),
                          KORVA_ITEM(NarrowPrintQueueElement, title_line)};
    }

    void setup(const VRc<ItemTreeVTable, NarrowPrintQueueElement>& self);

    LogicalRect item_geometry(std::uint32_t node) const;
    // As high as the text column and its margins; as wide as the widest line and its margins.
    LayoutInfo layout_info(Orientation orientation) const;

    // The status line's text of a job: its progress and status while it prints, else only its
    // status.
    static SharedString status_text(const described::PrinterQueueItem& job);

    // Bindings.
    SharedString status_line_text() const { return status_text(repeated.model_data.get()); }
    SharedString title_line_text() const { return repeated.model_data.get().title; }
    LogicalLength list_row_width() const;
    LogicalLength preferred_text_column_height() const;
    SharedVector<float> solve_text_column() const;
    LogicalLength row_height() const;
};

} // namespace korva
