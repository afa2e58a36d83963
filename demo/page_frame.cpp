/*
 * Sizes and places the six frame items through bindings that feed each other. The holder's
 * geometry gives width and height, the height drives the vertical solve into layout_cache, and
 * item_geometry and content_geometry read that cache back. init has to run first, since it sets up
 * the link that the item lookups go through and installs the bindings. The solve and layout_info
 * both take their cells from column_cells, so the reported constraints and the solved layout can't
 * drift apart.
 */
#include "demo/page_frame.h"

#include "core/components/component_init.h"
#include "core/item_tree/item_rc.h"
#include "core/items/layout_cells_of_items.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_cache.h"
#include "demo/solved_layout_cell.h"

namespace korva {

namespace {

// The header above the content area, no spacing, no padding.
BoxLayoutCells column_cells(const PageFrame& frame, Orientation orientation) {
    BoxLayoutCells cells(2);
    LayoutInfo header = item_layout_info(frame.link.item_rc(PageFrame::HEADER), orientation);
    // Only the vertical pass pins the header to 45; horizontally its own layout info stands.
    if (orientation == Orientation::Vertical) {
        header = header + fixed_size_constraint(PageFrame::HEADER_HEIGHT);
    }
    cells.add(header);
    // The order of the cells sets their cache indices: the header is cell 0 and the content area
    // cell 1, as the readers below expect.
    cells.add(item_layout_info(frame.link.item_rc(PageFrame::CONTENT), orientation));
    return cells;
}

LogicalSize title_size(const PageFrame& frame) {
    return {frame.title.width.get().get(), frame.title.height.get().get()};
}

} // namespace

void PageFrame::init(const VRcMapped<ItemTreeVTable, PageFrame>& self_rc,
                     std::string_view title_text) {
    // The link comes first, because the installer below takes its weak handle from it.
    link.init(self_rc, ROOT, TOUCH_AREA);
    const ComponentInit<PageFrame> install(link.component_weak(), *this);
    install.bind<&PageFrame::holder_width>(width);
    install.bind<&PageFrame::holder_height>(height);
    install.bind<&PageFrame::solve_layout>(layout_cache);
    install.bind<&PageFrame::title_width>(title.width);
    install.bind<&PageFrame::title_height>(title.height);
    install.set(touch_area.enabled, true);
    install.set(header.background, HEADER_BACKGROUND);
    install.set(title.color, TITLE_COLOR);
    install.set(title.font_size, LogicalLength(TITLE_FONT_SIZE));
    install.set(title.text, SharedString(title_text));
    install.set(separator.background, SEPARATOR_COLOR);
    install.mark_constant(touch_area.enabled, header.background, title.color, title.font_size,
                          title.text, separator.background);
}

LogicalSize PageFrame::holder_size() const {
    // The walk starts at the root of the page's own tree, so its parent is found outside that
    // tree, in the one that holds the page.
    const std::optional<ItemRc> holder =
        ItemRc::new_root(link.origin_rc()).parent_item(ParentItemTraversalMode::FindAllParents);
    return holder ? holder->geometry().size : LogicalSize{};
}

SharedVector<float> PageFrame::solve_layout() const {
    // With a page height of 480 and no tighter limits from the items, the header keeps 45 and the
    // content area gets 435, so the cache holds 0, 45, 45, 435.
    return column_cells(*this, Orientation::Vertical)
        .solve(height.get().get(), 0, Padding{}, BoxAlignment::Stretch);
}

LogicalLength PageFrame::title_width() const {
    return LogicalLength(item_layout_info(link.item_rc(TITLE), Orientation::Horizontal).preferred);
}

LogicalLength PageFrame::title_height() const {
    return LogicalLength(item_layout_info(link.item_rc(TITLE), Orientation::Vertical).preferred);
}

std::optional<LogicalRect> PageFrame::item_geometry(std::uint32_t node) const {
    switch (node) {
    case ROOT:
    case TOUCH_AREA:
        return LogicalRect{{0, 0}, size()};
    case HEADER: {
        const LayoutCell cell = read_solved_cell(layout_cache, 0);
        return LogicalRect{{0, cell.pos}, {width.get().get(), cell.size}};
    }
    case CONTENT:
        return content_geometry();
    case TITLE: {
        const LogicalSize text = title_size(*this);
        // Relative to the header, the title's parent: a text 27 high gets y = (45 - 27) / 2 = 9.
        return LogicalRect{{TITLE_X, (HEADER_HEIGHT - text.height) / 2}, text};
    }
    case SEPARATOR:
        return LogicalRect{{0, HEADER_HEIGHT - 1}, {width.get().get(), 1}};
    default:
        return std::nullopt;
    }
}

LogicalRect PageFrame::content_geometry() const {
    const LayoutCell cell = read_solved_cell(layout_cache, 1);
    return {{0, cell.pos}, {width.get().get(), cell.size}};
}

LayoutInfo PageFrame::layout_info(Orientation orientation) const {
    const BoxLayoutCells cells = column_cells(*this, orientation);
    const LayoutInfo own = item_layout_info(link.item_rc(ROOT), orientation);
    switch (orientation) {
    case Orientation::Vertical:
        // Along the column the needs of the two cells add up; across it they share one width,
        // hence info_ortho in the other case.
        return own + cells.info(0, Padding{}, BoxAlignment::Stretch);
    case Orientation::Horizontal:
        return own + cells.info_ortho(Padding{});
    }
    return own;
}

} // namespace korva
