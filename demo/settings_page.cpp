/*
 * Sets up the settings page and computes where its items stand. The frame, the combo box and the
 * two switches are initialised first, then their widths and texts and the list's sizes are bound
 * or set. One set of vertical cells yields both the list's height and the solved positions in
 * list_cache, from which the cards are placed. Nodes the page does not place itself are passed on
 * to its parts.
 */
#include "demo/settings_page.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "core/text/translations.h"

#include <string_view>

namespace korva {
namespace {

SharedString settings_text(std::string_view text) {
    return translate(text, "SettingsPage", TRANSLATION_DOMAIN);
}

ModelRc<SharedString> quality_model() {
    const std::array<SharedString, 3> rows = {SharedString("Best"), SharedString("Medium"),
                                              SharedString("Draft")};
    return ModelRc<SharedString>::from_array(rows);
}

} // namespace

void SettingsPage::setup(const VRc<ItemTreeVTable, SettingsPage>& self) {
    frame.init(map_part(self, &SettingsPage::frame), "Settings");
    // globals is dereferenced here, so it must be set before setup runs. The last argument of this
    // and the next two calls is the tree index of the part's first child and must agree with
    // item_tree: 11 plus 7 combo box children gives 18, and 18 plus 8 switch children gives 26.
    quality.init(map_part(self, &SettingsPage::quality), *globals, QUALITY, 11);
    turbo.init(map_part(self, &SettingsPage::turbo), TURBO, 18);
    eco.init(map_part(self, &SettingsPage::eco), ECO, 26);

    const ComponentInit<SettingsPage> install(self_weak, *this);
    install.bind<&SettingsPage::list_width>(list_view.content_width);
    install.bind<&SettingsPage::list_height>(list_view.content_height);
    install.bind<&SettingsPage::solve_list>(list_cache);
    install.bind<&SettingsPage::card_width>(quality.width);
    install.bind<&SettingsPage::card_width>(turbo.width);
    install.bind<&SettingsPage::card_width>(eco.width);
    install.set(list_view.interactive, true);
    // The board's touch controller delivers pointer events without the touch flag: without this
    // the list would not follow the finger and the "Eco mode" card would stay out of reach.
    install.set(list_view.mouse_drag_pan_enabled, true);
    install.set(quality.label.text, settings_text("Quality"));
    install.set(quality.model, quality_model());
    install.set(turbo.label.text, settings_text("TURBO mode"));
    install.set(eco.label.text, settings_text("Eco mode"));
    install.mark_constant(list_view.interactive, list_view.mouse_drag_pan_enabled,
                          quality.label.text, quality.model, turbo.label.text, eco.label.text);
}

LogicalLength SettingsPage::list_width() const {
    return LogicalLength(0.9f * frame.width.get().get());
}

LogicalLength SettingsPage::card_width() const {
    // Leaves CARD_X free on both sides: in a frame 500 wide the list is 450 and each card 450 - 24
    // = 426.
    return list_width() - LogicalLength(2 * CARD_X);
}

BoxLayoutCells SettingsPage::list_cells() const {
    BoxLayoutCells cells;
    // The cells must follow the order of the nodes QUALITY, TURBO and ECO, because item_geometry
    // turns a node into a cell index by subtraction.
    cells.add(quality.layout_info(Orientation::Vertical) + fixed_size_constraint(ComboBox::HEIGHT));
    cells.add(turbo.layout_info(Orientation::Vertical) + fixed_size_constraint(Switch::HEIGHT));
    cells.add(eco.layout_info(Orientation::Vertical) + fixed_size_constraint(Switch::HEIGHT));
    return cells;
}

LogicalLength SettingsPage::list_height() const {
    // With cards of 108, 74 and 74 this is 12 + 108 + 16 + 74 + 16 + 74 + 12 = 312.
    return LogicalLength(
        list_cells().info(LIST_SPACING, LIST_PADDING, BoxAlignment::Stretch).preferred);
}

SharedVector<float> SettingsPage::solve_list() const {
    // Solved at exactly the preferred height, so Stretch has no spare room to share out: the cards
    // start at 12, 136 and 226.
    return list_cells().solve(list_height().get(), LIST_SPACING, LIST_PADDING,
                              BoxAlignment::Stretch);
}

LogicalRect SettingsPage::item_geometry(std::uint32_t node) const {
    switch (node) {
    case FLICKABLE:
        return LogicalRect::from_size(frame.content_geometry().size);
    case LIST:
        // The position comes from the flickable's content offset, so the list and the cards in it
        // move as it is panned.
        return {{list_view.content_x.get().get(), list_view.content_y.get().get()},
                {list_view.content_width.get().get(), list_view.content_height.get().get()}};
    case QUALITY:
    case TURBO:
    case ECO: {
        // ECO, for example, gives 10 - 8 = 2, the third cell.
        const LayoutCell cell = read_layout_cell(list_cache, node - QUALITY);
        return {{CARD_X, cell.pos}, {card_width().get(), cell.size}};
    }
    default:
        break;
    }
    // A part that returns no rectangle passes the node on to the next one; a node that none of
    // them places ends up with an empty rectangle.
    if (std::optional<LogicalRect> rect = frame.item_geometry(node)) {
        return *rect;
    }
    if (std::optional<LogicalRect> rect = quality.item_geometry(node)) {
        return *rect;
    }
    if (std::optional<LogicalRect> rect = turbo.item_geometry(node)) {
        return *rect;
    }
    return eco.item_geometry(node).value_or(LogicalRect{});
}

} // namespace korva
