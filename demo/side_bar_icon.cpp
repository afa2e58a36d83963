/*
 * Turns the icon's `active` flag into its two brushes and passes taps on to its user through
 * `clicked`. It knows nothing of pages: the side bar's code decides what `active` and a click
 * mean.
 */
#include "demo/side_bar_icon.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"

#include <tuple>

namespace korva {

void SideBarIcon::init(const VRcMapped<ItemTreeVTable, SideBarIcon>& self_rc,
                       const Rc<described::SharedGlobals>& shared, std::uint32_t tree_index,
                       std::uint32_t tree_index_of_first_child) {
    // Comes first, as the installer takes its weak handle from `link`.
    link.init(self_rc, tree_index, tree_index_of_first_child);
    if (!globals) {
        globals = shared;
    }
    const ComponentInit<SideBarIcon> install(link.component_weak(), *this);
    install.bind<&SideBarIcon::root_background>(root.background);
    install.bind<&SideBarIcon::image_colorize>(image.colorize);
    install.handle<&SideBarIcon::touch_area_clicked>(touch_area.clicked);
    install.set(root.border_radius, LogicalLength(10));
    install.set(image.image_fit, ImageFit::Contain);
    install.set(touch_area.enabled, true);
    // The two brushes are left out because they follow `active` and must stay changeable.
    install.mark_constant(root.border_radius, image.image_fit, touch_area.enabled);
}

std::optional<LogicalRect> SideBarIcon::item_geometry(std::uint32_t node) const {
    if (node == link.node_index(IMAGE)) {
        return IMAGE_GEOMETRY;
    }
    if (node == link.node_index(TOUCH_AREA)) {
        return TOUCH_AREA_GEOMETRY;
    }
    // The root ends up here too, since its user places it; a repeated row turns this into an empty
    // rectangle.
    return std::nullopt;
}

LayoutInfo SideBarIcon::layout_info(Orientation orientation) const {
    return fixed_size_constraint(orientation == Orientation::Horizontal ? SIZE.width : SIZE.height);
}

Brush SideBarIcon::root_background() const {
    return active.get() ? Brush(Color::from_argb_encoded(0xffffffff)).with_alpha(0.1f)
                        : Brush(Color::from_argb_encoded(0x00000000));
}

Brush SideBarIcon::image_colorize() const {
    return active.get() ? ACTIVE_COLORIZE : INACTIVE_COLORIZE;
}

// Hands the touch area's own click to the icon's outer callback, which the embedding component
// handles.
void SideBarIcon::touch_area_clicked() {
    clicked.call(std::tuple<>());
}

} // namespace korva
