/*
 * Shows an integer under a label on a card of fixed height. `value` reaches the screen through
 * value_string, bound to the text item; the heights of the two texts feed column_cells, from which
 * both the column's height and the cached cells are computed. item_geometry then combines the
 * card's rectangles, the centred column and those cells. The texts are measured through the link's
 * item handles, so the link comes first.
 */
#include "demo/spin_box.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"

#include <array>
#include <charconv>
#include <string_view>

namespace korva {

void SpinBox::init(const VRcMapped<ItemTreeVTable, SpinBox>& self_rc, std::uint32_t tree_index,
                   std::uint32_t tree_index_of_first_child) {
    link.init(self_rc, tree_index, tree_index_of_first_child);
    // The card takes the same two indices as this component, so its root is the spin box's root
    // and its shadow and face are the first two children; hence COLUMN is local node 3.
    card.init(map_part(self_rc, &SpinBox::card), tree_index, tree_index_of_first_child);
    const ComponentInit<SpinBox> install(link.component_weak(), *this);
    install.bind<&SpinBox::card_width>(card.width);
    install.set(card.height, LogicalLength(HEIGHT));
    install.bind<&SpinBox::value_string>(value_text.text);
    install.bind<&SpinBox::solve_column>(column_cache);
    install.set(label.color, Color::from_argb_encoded(0xff45556c));
    install.set(label.font_size, LogicalLength(14));
    install.set(label.horizontal_alignment, TextHorizontalAlignment::Center);
    install.set(value_text.color, Color::from_argb_encoded(0xff122f7b));
    install.set(value_text.font_size, LogicalLength(30));
    install.set(value_text.horizontal_alignment, TextHorizontalAlignment::Center);
    install.mark_constant(card.height, label.color, label.font_size, label.horizontal_alignment,
                          value_text.color, value_text.font_size, value_text.horizontal_alignment);
}

SharedString SpinBox::value_string() const {
    // The longest value, -2147483648, has 11 characters, so 12 suffice and to_chars cannot fail.
    // It writes no terminating zero, hence the length taken from end.ptr.
    std::array<char, 12> digits{};
    const std::to_chars_result end =
        std::to_chars(digits.data(), digits.data() + digits.size(), value.get());
    return SharedString(std::string_view(digits.data(), end.ptr));
}

BoxLayoutCells SpinBox::column_cells() const {
    BoxLayoutCells cells;
    // The order fixes the cache pairs, label 0 and value 1, as item_geometry reads them.
    cells.add(item_layout_info(link.item_rc(LABEL), Orientation::Vertical));
    cells.add(item_layout_info(link.item_rc(VALUE), Orientation::Vertical));
    return cells;
}

float SpinBox::column_height() const {
    return column_cells().info(SPACING, Padding{}, BoxAlignment::Stretch).preferred;
}

SharedVector<float> SpinBox::solve_column() const {
    return column_cells().solve(column_height(), SPACING, Padding{}, BoxAlignment::Stretch);
}

LayoutInfo SpinBox::layout_info(Orientation orientation) const {
    return orientation == Orientation::Vertical ? fixed_size_constraint(HEIGHT) : LayoutInfo{};
}

std::optional<LogicalRect> SpinBox::item_geometry(std::uint32_t node) const {
    const float w = width.get().get();
    if (std::optional<LogicalRect> card_part = card.item_geometry(node)) {
        return card_part;
    }
    if (node == link.node_index(COLUMN)) {
        const float height = column_height();
        // If the texts are 17 and 36 high, height is 17 + 4 + 36 = 57 and y is 16.5.
        return LogicalRect{{0, (HEIGHT - height) / 2}, {w, height}};
    }
    if (node == link.node_index(LABEL) || node == link.node_index(VALUE)) {
        const LayoutCell cell =
            read_layout_cell(column_cache, node == link.node_index(LABEL) ? 0 : 1);
        return LogicalRect{{0, cell.pos}, {w, cell.size}};
    }
    return std::nullopt;
}

} // namespace korva
