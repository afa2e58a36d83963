/*
 * Wires up the button and its optional icon, and places their parts. The icon and the caption are
 * collected as layout cells in one place, which serves both the button's width constraints and the
 * solved layout that the caption's geometry is read from. The icon is a component of its own: it
 * finds its picture by walking from its parent item up to the button's root and from there to the
 * button.
 */
#include "demo/push_button.h"

#include "core/components/component_init.h"
#include "core/item_tree/item_tree_node.h"
#include "core/items/layout_cells_of_items.h"
#include "core/layout/box_layout_cells.h"
#include "demo/assets/embedded_images.h"

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace korva {

// of_root casts the root item to the whole button. That holds only while the struct keeps standard
// layout and root stays its first member.
static_assert(std::is_standard_layout_v<PushButton> && offsetof(PushButton, root) == 0,
              "the button is pointer-interconvertible with its root item");

void PushButtonIcon::setup(const VRc<ItemTreeVTable, PushButtonIcon>&) {
    const ComponentInit<PushButtonIcon> install(self_weak, *this);
    install.bind<&PushButtonIcon::button_icon>(image.source);
    install.set(image.image_fit, ImageFit::Contain);
    install.mark_constant(image.image_fit);
}

// The icon stands under the button's root: the parent item of its dynamic node.
Image PushButtonIcon::button_icon() const {
    // The parent is held weakly, so its tree may be gone; the icon is then an empty image.
    const std::optional<ItemTreeRc> owner = parent.item_tree().upgrade();
    if (!owner) {
        return {};
    }
    const ItemTreeNodeArray nodes(ItemRc(*owner, parent.index()).nodes());
    const ItemRc root(*owner, nodes.parent(parent.index()).value_or(0));
    // The downcast proves only that the item is an Empty, not that it belongs to a button, so this
    // component must be placed directly under a PushButton.
    const Empty* button_root = root.borrow().downcast_pin<Empty>();
    return button_root != nullptr ? PushButton::of_root(*button_root).icon.get() : Image();
}

LogicalRect PushButtonIcon::item_geometry(std::uint32_t) const {
    // The first cell of a stretched layout without padding starts at 0.
    return {{0, (PushButton::HEIGHT - SIZE) / 2}, {SIZE, SIZE}};
}

LayoutInfo PushButtonIcon::layout_info(Orientation) const {
    return fixed_size_constraint(SIZE);
}

void PushButton::init(const VRcMapped<ItemTreeVTable, PushButton>& self_rc,
                      std::uint32_t tree_index, std::uint32_t tree_index_of_first_child) {
    // Comes first because the next line takes the component's weak reference from the link.
    link.init(self_rc, tree_index, tree_index_of_first_child);
    const ComponentInit<PushButton> install(link.component_weak(), *this);
    install.bind<&PushButton::shows_icon>(icon_instance.model);
    install.bind<&PushButton::solve_layout>(layout_cache);
    install.bind<&PushButton::caption_text>(caption.text);
    install.handle<&PushButton::touch_area_clicked>(touch_area.clicked);
    install.set(background.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_11));
    install.set(caption.color, Color::from_argb_encoded(0xffffffff));
    install.set(caption.font_size, LogicalLength(18));
    install.set(caption.horizontal_alignment, TextHorizontalAlignment::Center);
    install.set(caption.vertical_alignment, TextVerticalAlignment::Center);
    install.set(touch_area.enabled, true);
    // Lists only values fixed above. caption.text must stay out, since it follows the text
    // property through its binding.
    install.mark_constant(background.source, caption.color, caption.font_size,
                          caption.horizontal_alignment, caption.vertical_alignment,
                          touch_area.enabled);
}

const PushButton& PushButton::of_root(const Empty& root) {
    return *reinterpret_cast<const PushButton*>(&root);
}

SharedString PushButton::caption_text() const {
    return text.get();
}

bool PushButton::shows_icon() const {
    const PhysicalSizeU32 size = icon.get().size();
    // One non-zero side is enough: a 0 x 5 image still counts as an icon.
    return size.width != 0 || size.height != 0;
}

BoxLayoutCells PushButton::cells() const {
    BoxLayoutCells cells;
    // The icon goes in before the caption; item_geometry relies on this order when it reads the
    // caption's cell.
    add_instance_cells(cells, icon_instance, Orientation::Horizontal);
    cells.add(item_layout_info(link.item_rc(CAPTION), Orientation::Horizontal));
    return cells;
}

SharedVector<float> PushButton::solve_layout() const {
    return cells().solve(width.get().get(), SPACING, Padding{}, BoxAlignment::Stretch);
}

LayoutInfo PushButton::layout_info(Orientation orientation) const {
    if (orientation == Orientation::Vertical) {
        return fixed_size_constraint(HEIGHT);
    }
    // Spacing, padding and alignment must match solve_layout, or the width asked for would not fit
    // the cells as they are solved.
    return cells().info(SPACING, Padding{}, BoxAlignment::Stretch);
}

std::optional<LogicalRect> PushButton::item_geometry(std::uint32_t node) const {
    const float w = width.get().get();
    if (node == link.node_index(BACKGROUND)) {
        // The picture overhangs the button by 3 on the left and 5 on the right: at width 200 it
        // runs from -3 to 205.
        return LogicalRect{{-3, 0}, {w + 8, HEIGHT}};
    }
    if (node == link.node_index(CAPTION)) {
        const LayoutCell cell = read_layout_cell(layout_cache, 1);
        return LogicalRect{{cell.pos, 0}, {cell.size, HEIGHT}};
    }
    if (node == link.node_index(TOUCH_AREA)) {
        return LogicalRect{{0, 0}, {w, HEIGHT}};
    }
    // The root is placed by the button's user and the icon by its own item_geometry.
    return std::nullopt;
}

void PushButton::touch_area_clicked() {
    clicked.call(std::tuple<>());
}

} // namespace korva
