/*
 * Wires the bar to the shared printer state and lays out its icons. The rows go from `model`
 * through the repeater into layout cells, the solved positions land in `icon_column_layout_cache`,
 * and each row's instance reads its own place back from there. Navigation is a loop through
 * `printer_state`: the click handlers write the current page and sub-page, and the `active`
 * bindings read the page to light the matching icon.
 */
#include "demo/side_bar.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "demo/assets/embedded_images.h"
#include "demo/main_window.h"

namespace korva {

void RepeatedSideBarIcon::setup(const VRc<ItemTreeVTable, RepeatedSideBarIcon>& self) {
    // The icon is the row's whole tree: its root is node 0 and its children start at 1, as in
    // `item_tree`. `globals` must be filled before this, since it is dereferenced here.
    icon.init(map_part(self, &RepeatedSideBarIcon::icon), *globals, 0, 1);
    const ComponentInit<RepeatedSideBarIcon> install(self_weak, *this);
    install.bind<&RepeatedSideBarIcon::picture>(icon.image.source);
    install.bind<&RepeatedSideBarIcon::shows_current_page>(icon.active);
    install.handle<&RepeatedSideBarIcon::icon_clicked>(icon.clicked);
}

LogicalRect RepeatedSideBarIcon::item_geometry(std::uint32_t index) const {
    if (index != 0) {
        return icon.item_geometry(index).value_or(LogicalRect{});
    }
    const std::optional<VRc<ItemTreeVTable, MainWindowInner>> owner =
        owner_component<MainWindowInner>(parent);
    // The position belongs to the owner's layout, so a row whose owner is gone gets an empty
    // rectangle.
    if (!owner) {
        return {};
    }
    // The column gathers the repeater alone: its instances are pair 0.
    const LayoutCell cell = read_layout_instance((*owner)->side_bar.icon_column_layout_cache, 0,
                                                 repeated.subtree_index());
    return {{0, cell.pos}, SideBarIcon::SIZE};
}

bool RepeatedSideBarIcon::shows_current_page() const {
    return (*globals)->printer_state->current_page.get() == repeated.model_data.get().page;
}

// Leaves a sub-page first, so that the page switcher comes back showing the row's page.
void RepeatedSideBarIcon::icon_clicked() {
    const Rc<described::PrinterState>& state = (*globals)->printer_state;
    state->current_subpage.set(described::SubPage::None);
    state->current_page.set(repeated.model_data.get().page);
}

void SideBar::init(const VRcMapped<ItemTreeVTable, SideBar>& self_rc,
                   const Rc<described::SharedGlobals>& shared, std::uint32_t tree_index,
                   std::uint32_t tree_index_of_first_child) {
    link.init(self_rc, tree_index, tree_index_of_first_child);
    // Must be filled before the bindings below are evaluated, because `settings_page_shown`
    // dereferences it.
    if (!globals) {
        globals = shared;
    }
    // The settings icon's children follow the bar's own children.
    settings_icon.init(map_part(self_rc, &SideBar::settings_icon), shared,
                       link.node_index(SETTINGS_ICON), tree_index_of_first_child + CHILD_COUNT);

    const ComponentInit<SideBar> install(link.component_weak(), *this);
    install.bind<&SideBar::main_pages>(model);
    install.bind<&SideBar::icon_rows>(icons.model());
    install.bind<&SideBar::solve_icon_column>(icon_column_layout_cache);
    install.bind<&SideBar::icon_column_info_h>(icon_column_layout_info_h);
    install.bind<&SideBar::icon_column_info_v>(icon_column_layout_info_v);
    install.bind<&SideBar::settings_page_shown>(settings_icon.active);
    install.handle<&SideBar::settings_clicked>(settings_icon.clicked);
    install.set(root.background, BACKGROUND);
    install.set(settings_icon.image.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_2));
    install.mark_constant(root.background, settings_icon.image.source);
}

// The bar answers for its column and settings icon, then passes other nodes on to the settings
// icon, which knows its own picture and touch area. With a column 36 wide, x is (48 - 36) / 2 = 6,
// in line with the settings icon.
std::optional<LogicalRect> SideBar::item_geometry(std::uint32_t node) const {
    const float bar_height = height.get().get();
    if (node == link.node_index(ICON_COLUMN)) {
        const float column_width = icon_column_layout_info_h.get().preferred;
        return LogicalRect{{(WIDTH - column_width) / 2, 0}, {column_width, bar_height}};
    }
    if (node == link.node_index(SETTINGS_ICON)) {
        return LogicalRect{{SETTINGS_ICON_X, bar_height - SETTINGS_ICON_BOTTOM}, SideBarIcon::SIZE};
    }
    return settings_icon.item_geometry(node);
}

// Reports the icon column alone; neither `WIDTH` nor the settings icon enters these constraints.
LayoutInfo SideBar::layout_info(Orientation orientation) const {
    return orientation == Orientation::Horizontal ? icon_column_layout_info_h.get()
                                                  : icon_column_layout_info_v.get();
}

bool SideBar::settings_page_shown() const {
    return (*globals)->printer_state->current_page.get() == described::Pages::Settings;
}

void SideBar::settings_clicked() {
    const Rc<described::PrinterState>& state = (*globals)->printer_state;
    state->current_page.set(described::Pages::Settings);
    state->current_subpage.set(described::SubPage::None);
}

// The array's order is the icons' order from the top. Settings has no row because its icon stands
// outside the column.
ModelRc<SideBarRow> SideBar::main_pages() const {
    const std::array<SideBarRow, 2> rows = {
        SideBarRow{described::Pages::Home, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_0)},
        SideBarRow{described::Pages::Ink, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_1)},
    };
    return ModelRc<SideBarRow>::from_array(rows);
}

// Shared by the solver and both constraint bindings, so they work from the same cells. The
// repeater's cells come first: a cell added before them would shift the pair 0 that
// `RepeatedSideBarIcon::item_geometry` reads.
BoxLayoutCells SideBar::icon_column_cells(Orientation orientation) const {
    BoxLayoutCells cells;
    add_instance_cells(cells, icons, orientation);
    return cells;
}

// With icons 36 high, the first lies at 12 and the second at 12 + 36 + 12 = 60; spare height stays
// below them.
SharedVector<float> SideBar::solve_icon_column() const {
    return icon_column_cells(Orientation::Vertical)
        .solve(height.get().get(), COLUMN_SPACING, COLUMN_PADDING, BoxAlignment::Start);
}

// Across the column the icons don't add up, so no spacing is passed, and the padding is zero
// because `COLUMN_PADDING` applies vertically.
LayoutInfo SideBar::icon_column_info_h() const {
    return icon_column_cells(Orientation::Horizontal).info_ortho(Padding{});
}

// Two icons 36 high need 12 + 36 + 12 + 36 = 96.
LayoutInfo SideBar::icon_column_info_v() const {
    return icon_column_cells(Orientation::Vertical)
        .info(COLUMN_SPACING, COLUMN_PADDING, BoxAlignment::Start);
}

} // namespace korva
