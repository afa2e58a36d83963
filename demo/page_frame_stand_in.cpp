/*
 * Lays out the frame as a part whose place in the page's tree is chosen by the caller of init and
 * whose size is supplied from outside. That size feeds solve_layout, and the resulting
 * layout_cache gives the content area its position and height. Geometry requests arrive with tree
 * indices, so they are matched against the frame's local nodes through the link, which init must
 * have set up.
 */
#include "demo/page_frame_stand_in.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_cache.h"
#include "demo/natural_size.h"

namespace korva {
namespace {

// The flickable a page may hold asks for the content area's size as soon as its items are
// initialised, before the page has installed the binding that solves the layout: until then
// the content area is empty.
LayoutCell content_cell(const Property<SharedVector<float>>& cache) {
    const SharedVector<float> entries = cache.get();
    // Each cell takes two entries, position and size, so cell 1 is made of entries 2 and 3.
    return entries.is_empty() ? LayoutCell{} : layout_cache_cell(entries.as_slice(), 1);
}

} // namespace

void PageFrameStandIn::init(const VRcMapped<ItemTreeVTable, PageFrameStandIn>& self_rc,
                            std::uint32_t tree_index, std::uint32_t tree_index_of_first_child,
                            std::string_view title_text) {
    // The root and its children may lie apart in the page's tree, so both indices are passed;
    // link.node_index later maps local nodes to tree nodes from them.
    link.init(self_rc, tree_index, tree_index_of_first_child);
    const ComponentInit<PageFrameStandIn> install(link.component_weak(), *this);
    install.bind<&PageFrameStandIn::solve_layout>(layout_cache);
    install.set(touch_area.enabled, true);
    install.set(header.background, Color::from_argb_encoded(0xffffffff));
    install.set(title.color, Color::from_argb_encoded(0xff473f74));
    install.set(title.font_size, LogicalLength(22));
    install.set(title.text, SharedString(title_text));
    install.set(separator.background, Color::from_argb_encoded(0xffe2e8f0));
    install.mark_constant(touch_area.enabled, header.background, title.color, title.font_size,
                          title.text, separator.background);
}

SharedVector<float> PageFrameStandIn::solve_layout() const {
    BoxLayoutCells cells;
    // The fixed constraint holds the header at 45. With a page height of 480 the content area then
    // starts at 45 and can take the remaining 435.
    cells.add(item_layout_info(link.item_rc(HEADER), Orientation::Vertical) +
              fixed_size_constraint(HEADER_HEIGHT));
    cells.add(item_layout_info(link.item_rc(CONTENT), Orientation::Vertical));
    return cells.solve(size.get().height, 0, Padding{}, BoxAlignment::Stretch);
}

LogicalSize PageFrameStandIn::content_size() const {
    // Going through content_cell keeps this callable before the layout is solved: it then gives
    // the full width and a height of 0.
    return {size.get().width, content_cell(layout_cache).size};
}

std::optional<LogicalRect> PageFrameStandIn::item_geometry(std::uint32_t node) const {
    const float width = size.get().width;
    // An if chain and not a switch, because the tree indices are known only at run time.
    if (node == link.node_index(ROOT) || node == link.node_index(TOUCH_AREA)) {
        return LogicalRect{{0, 0}, size.get()};
    }
    if (node == link.node_index(HEADER)) {
        return LogicalRect{{0, read_layout_cell(layout_cache, 0).pos}, {width, HEADER_HEIGHT}};
    }
    if (node == link.node_index(CONTENT)) {
        const LayoutCell cell = content_cell(layout_cache);
        return LogicalRect{{0, cell.pos}, {width, cell.size}};
    }
    if (node == link.node_index(TITLE)) {
        // The title is measured on each call and not kept in properties. A text 25 high lands at y
        // = (45 - 25) / 2 = 10 within the header.
        const LogicalSize text = natural_size(link.item_rc(TITLE));
        return LogicalRect{{12, (HEADER_HEIGHT - text.height) / 2}, text};
    }
    if (node == link.node_index(SEPARATOR)) {
        return LogicalRect{{0, 44}, {width, 1}};
    }
    return std::nullopt;
}

} // namespace korva
