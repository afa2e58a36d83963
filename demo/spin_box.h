// SpinBox: the panel's number card, a sub-component. A ShadowBox card 90 high holding a text
// column, as wide as the card and vertically centred in it, with a label over the value as a
// decimal number, both centred. The label and the value are the two cells of a vertical box
// layout (spacing 4, no padding) over the column's own preferred height, whose cache is
// `column_cache`. Its user sets the label's text, `value`, `width` and the root's place.
//
//   local node  item        parent  x, y, width, height          values
//   0           (card)      -       (the user's), width, 90
//   1, 2        (card)      0       the card's shadow and face
//   3           Empty       0       0, (90 - h) / 2, width, h    h: the column's preferred height
//   4           SimpleText  3       0, cache[0], width, cache[1] label: 0xff45556c, 14 px
//   5           SimpleText  3       0, cache[2], width, cache[3] value: 0xff122f7b, 30 px
#pragma once

#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "core/items/text.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"
#include "demo/shadow_box.h"

#include <cstdint>
#include <optional>

namespace korva {

struct SpinBox {
    enum Node : std::uint32_t { ROOT = 0, COLUMN = 3, LABEL = 4, VALUE = 5 };
    static constexpr float HEIGHT = 90;
    static constexpr float SPACING = 4;

    ShadowBox card;
    Empty column;
    SimpleText label;
    SimpleText value_text;

    Property<std::int32_t> value;
    Property<LogicalLength> width;
    Property<SharedVector<float>> column_cache;

    SubComponentLink<SpinBox> link;

    void init(const VRcMapped<ItemTreeVTable, SpinBox>& self_rc, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child);

    // The geometry of the card's children; none for other nodes.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
    // 90 high.
    LayoutInfo layout_info(Orientation orientation) const;

    // Bindings.
    LogicalLength card_width() const { return width.get(); }
    SharedString value_string() const;
    SharedVector<float> solve_column() const;

private:
    BoxLayoutCells column_cells() const;
    float column_height() const;
};

} // namespace korva
