/*
 * Ties one tile's items to the row it shows and to the home page around it. The picture and
 * caption come from the row, while the tile's height comes back from the home page's column
 * layout. item_geometry reads the bound sizes to place the items, and a tap goes the other way,
 * from the touch area through clicked into the shared printer state.
 */
#include "demo/action_button.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "demo/home_page.h"

namespace korva {

void ActionButton::setup(const VRc<ItemTreeVTable, ActionButton>&) {
    const ComponentInit<ActionButton> install(self_weak, *this);
    install.bind<&ActionButton::picture>(image.source);
    install.bind<&ActionButton::image_height>(image.height);
    install.bind<&ActionButton::caption_text>(caption.text);
    install.bind<&ActionButton::caption_width>(caption.width);
    install.bind<&ActionButton::caption_height>(caption.height);
    install.handle<&ActionButton::clicked>(touch_area.clicked);
    install.set(image.width, LogicalLength(WIDTH));
    install.set(image.image_fit, ImageFit::Contain);
    install.set(caption.color, CAPTION_COLOR);
    install.set(caption.font_size, LogicalLength(CAPTION_FONT_SIZE));
    install.set(touch_area.enabled, true);
    // Only values given a fixed value above belong here; the bound ones follow the row or the
    // layout.
    install.mark_constant(image.width, image.image_fit, caption.color, caption.font_size,
                          touch_area.enabled);
}

LogicalLength ActionButton::caption_width() const {
    return LogicalLength(item_layout_info(*this, CAPTION, Orientation::Horizontal).preferred);
}

LogicalLength ActionButton::caption_height() const {
    return LogicalLength(item_layout_info(*this, CAPTION, Orientation::Vertical).preferred);
}

// Where the home page's action column puts the tile.
LayoutCell ActionButton::column_cell() const {
    const std::optional<VRc<ItemTreeVTable, HomePage>> owner = owner_component<HomePage>(parent);
    if (!owner) {
        // Without an owning home page the tile gets a default cell.
        return {};
    }
    return read_layout_instance((*owner)->action_column_cache, 0, repeated.subtree_index());
}

LogicalLength ActionButton::image_height() const {
    return LogicalLength(column_cell().size);
}

LogicalRect ActionButton::item_geometry(std::uint32_t node) const {
    const float height = image.height.get().get();
    switch (node) {
    case IMAGE:
        return {{0, column_cell().pos}, {WIDTH, height}};
    case CAPTION: {
        const float w = caption.width.get().get();
        // Relative to the picture, the tile's root: a caption 60 wide starts at (104 - 60) / 2 =
        // 22.
        return {{(WIDTH - w) / 2, CAPTION_Y}, {w, caption.height.get().get()}};
    }
    case TOUCH_AREA:
        return {{0, 0}, {WIDTH, height}};
    default:
        return {};
    }
}

LayoutInfo ActionButton::layout_info(Orientation orientation) const {
    switch (orientation) {
    case Orientation::Horizontal:
        return item_layout_info(*this, IMAGE, orientation) + fixed_size_constraint(WIDTH);
    case Orientation::Vertical:
        // The fixed width goes in so that the picture's height is worked out for it; image.height
        // is not read here, as it is itself taken from the column's result.
        return item_layout_info(*this, IMAGE, orientation, LogicalLength(WIDTH));
    }
    return {};
}

void ActionButton::clicked() {
    (*globals)->printer_state->current_subpage.set(repeated.model_data.get().page);
}

} // namespace korva
