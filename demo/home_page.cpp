/*
 * Fills the page's two repeaters and solves the boxes they sit in. The action tiles come from a
 * fixed array, the queue rows from the printer queue global by way of `jobs`. Three bindings solve
 * the content row, the tile column and the queue list into cache properties, and item_geometry
 * reads the content row's cache to place nodes. The globals must be set before the jobs binding is
 * evaluated, since it dereferences them unchecked.
 */
#include "demo/home_page.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "core/layout/box_layout_cells.h"
#include "demo/assets/embedded_images.h"
#include "demo/solved_layout_cell.h"

namespace korva {

namespace {

// The action column beside the queue viewport, which takes the width left over.
BoxLayoutCells content_cells(const HomePage& page, Orientation orientation) {
    BoxLayoutCells cells(2);
    BoxLayoutCells column(2);
    add_instance_cells(column, page.action_buttons, orientation);
    // The column item holds no content of its own, so the tiles' constraints across their stacking
    // direction are added to it; without them the column would not claim its tiles' width.
    cells.add(item_layout_info(page, HomePage::ACTION_COLUMN, orientation) +
              column.info_ortho(Padding{}));
    cells.add(item_layout_info(page, HomePage::QUEUE_VIEWPORT, orientation));
    return cells;
}

BoxLayoutCells instance_cells(const auto& repeater, Orientation orientation) {
    BoxLayoutCells cells(4);
    add_instance_cells(cells, repeater, orientation);
    return cells;
}

constexpr Padding LIST_PADDING{HomePage::QUEUE_LIST_PADDING, HomePage::QUEUE_LIST_PADDING};

} // namespace

void HomePage::setup(const VRc<ItemTreeVTable, HomePage>& self) {
    frame.init(map_part(self, &HomePage::frame), "Printer");
    const ComponentInit<HomePage> install(self_weak, *this);
    install.bind<&HomePage::action_model>(actions);
    install.bind<&HomePage::queue_jobs>(jobs);
    install.bind<&HomePage::repeated_actions>(action_buttons.model());
    install.bind<&HomePage::repeated_jobs>(queue_rows.model());
    install.bind<&HomePage::solve_content>(content_cache);
    install.bind<&HomePage::solve_action_column>(action_column_cache);
    install.bind<&HomePage::solve_queue_list>(queue_list_cache);
    // The content is as wide as the viewport, which leaves the list nothing to scroll sideways.
    install.bind<&HomePage::viewport_width>(queue_viewport.content_width);
    install.bind<&HomePage::queue_list_height>(queue_viewport.content_height);
    install.set(queue_viewport.interactive, true);
    install.set(queue_viewport.mouse_drag_pan_enabled, true);
    install.mark_constant(queue_viewport.interactive, queue_viewport.mouse_drag_pan_enabled);
}

ModelRc<PageAction> HomePage::action_model() const {
    const std::array<PageAction, 2> rows = {
        PageAction{described::SubPage::Copy, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_3),
                   SharedString("Copy")},
        PageAction{described::SubPage::Scan, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_4),
                   SharedString("Scan")},
    };
    return ModelRc<PageAction>::from_array(rows);
}

ModelRc<described::PrinterQueueItem> HomePage::queue_jobs() const {
    return (*globals)->printer_queue->jobs.get();
}

SharedVector<float> HomePage::solve_content() const {
    return content_cells(*this, Orientation::Horizontal)
        .solve(frame.content_geometry().size.width, CONTENT_SPACING, CONTENT_PADDING,
               BoxAlignment::Stretch);
}

SharedVector<float> HomePage::solve_action_column() const {
    return instance_cells(action_buttons, Orientation::Vertical)
        .solve(frame.content_geometry().size.height, ACTION_SPACING, Padding{},
               BoxAlignment::SpaceAround);
}

SharedVector<float> HomePage::solve_queue_list() const {
    // The height solved against is the list's own preferred height, not the viewport's, so the
    // rows keep their preferred heights however many there are, and the surplus scrolls.
    return instance_cells(queue_rows, Orientation::Vertical)
        .solve(queue_viewport.content_height.get().get(), QUEUE_LIST_SPACING, LIST_PADDING,
               BoxAlignment::Start);
}

LogicalLength HomePage::viewport_width() const {
    // Cell 1 is the viewport because content_cells adds it second, after the action column.
    return LogicalLength(read_solved_cell(content_cache, 1).size);
}

// Sums the rows' needs with the gaps and padding: three rows preferring 50 each give 8 + 150 + 2 *
// 8 + 8 = 182. It must not read queue_list_cache, because solve_queue_list reads this height and
// the two bindings would then depend on each other.
LogicalLength HomePage::queue_list_height() const {
    return LogicalLength(instance_cells(queue_rows, Orientation::Vertical)
                             .info(QUEUE_LIST_SPACING, LIST_PADDING, BoxAlignment::Start)
                             .preferred);
}

LogicalRect HomePage::item_geometry(std::uint32_t node) const {
    if (const std::optional<LogicalRect> in_frame = frame.item_geometry(node)) {
        return *in_frame;
    }
    const float content_height = frame.content_geometry().size.height;
    switch (node) {
    case ACTION_COLUMN:
    case QUEUE_VIEWPORT: {
        // Nodes 6 and 7 map to cells 0 and 1, so the two enum values must stay consecutive and in
        // the order content_cells adds them.
        const LayoutCell cell = read_solved_cell(content_cache, node - ACTION_COLUMN);
        return {{cell.pos, 0}, {cell.size, content_height}};
    }
    case QUEUE_LIST:
        // The flickable's content offset is the list's position, so scrolling moves the list and
        // its rows with it.
        return {
            {queue_viewport.content_x.get().get(), queue_viewport.content_y.get().get()},
            {queue_viewport.content_width.get().get(), queue_viewport.content_height.get().get()}};
    default:
        return {};
    }
}

} // namespace korva
