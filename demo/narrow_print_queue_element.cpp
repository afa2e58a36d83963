/*
 * Lays out one print job's row and builds its status and title text. Width comes down from the
 * home page's queue list, while height goes up from the text: the lines are measured at the row's
 * width, their stacked height becomes the text column's, and the card's margins are added for the
 * row. The cached column solution then places the two lines, and the list's own cache places the
 * row. When the owning page is gone, width and row geometry fall back to empty values.
 */
#include "demo/narrow_print_queue_element.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "core/layout/box_layout_cells.h"
#include "demo/home_page.h"
#include "demo/ui/globals.h"

namespace korva {

namespace {

using Row = NarrowPrintQueueElement;

// The gap above the text column and an equal one below it, 8 + 8 = 16.
constexpr float CARD_MARGIN = 2 * Row::TEXT_COLUMN_Y;

// Text height depends on the width available, so vertical measurement passes the line width: a row
// 200 wide measures its lines at 176. Horizontal measurement leaves the cross axis free. The
// status line must stay first, since item_geometry turns node numbers into cell indices.
BoxLayoutCells text_column_cells(const Row& row, Orientation orientation) {
    BoxLayoutCells cells(2);
    const LogicalLength line_width(row.width.get().get() - 2 * Row::LINE_X);
    const LogicalLength cross =
        orientation == Orientation::Vertical ? line_width : NO_CROSS_AXIS_CONSTRAINT;
    cells.add(item_layout_info(row, Row::STATUS_LINE, orientation, cross));
    cells.add(item_layout_info(row, Row::TITLE_LINE, orientation, cross));
    return cells;
}

void set_line_font(const ComponentInit<Row>& install, ComplexText& line, Color color,
                   float font_size) {
    install.set(line.color, color);
    install.set(line.font_family, SharedString(Row::FONT_FAMILY));
    install.set(line.font_size, LogicalLength(font_size));
    install.set(line.line_height_factor, 1.0f);
    install.mark_constant(line.color, line.font_family, line.font_size, line.line_height_factor);
}

} // namespace

void NarrowPrintQueueElement::setup(const VRc<ItemTreeVTable, NarrowPrintQueueElement>& self) {
    card.init(map_part(self, &NarrowPrintQueueElement::card), CARD, CARD_SHADOW);
    const ComponentInit<NarrowPrintQueueElement> install(self_weak, *this);
    install.bind<&Row::list_row_width>(width);
    install.bind<&Row::preferred_text_column_height>(text_column_height);
    install.bind<&Row::solve_text_column>(text_column_cache);
    // Card and row share one width binding, so the card spans the whole row.
    install.bind<&Row::list_row_width>(card.width);
    install.bind<&Row::row_height>(card.height);
    install.bind<&Row::status_line_text>(status_line.text);
    install.bind<&Row::title_line_text>(title_line.text);
    set_line_font(install, status_line, STATUS_COLOR, STATUS_FONT_SIZE);
    set_line_font(install, title_line, TITLE_COLOR, TITLE_FONT_SIZE);
    // Only the title is elided; the status line keeps its overflow setting untouched.
    install.set(title_line.overflow, TextOverflow::Elide);
    install.mark_constant(title_line.overflow);
}

SharedString NarrowPrintQueueElement::status_text(const described::PrinterQueueItem& job) {
    SharedString status = described::PrinterQueue::status_string(job.status);
    // The comparison uses the model's raw status, not the display string. A printing job at
    // progress 63 whose display string is PRINTING reads "63% - PRINTING".
    if (job.status == "printing") {
        return format(job.progress, "% - ", status);
    }
    return status;
}

// The queue list's width less its padding on both sides.
LogicalLength NarrowPrintQueueElement::list_row_width() const {
    const std::optional<VRc<ItemTreeVTable, HomePage>> owner = owner_component<HomePage>(parent);
    if (!owner) {
        return {};
    }
    return LogicalLength((*owner)->queue_viewport.content_width.get().get() -
                         2 * HomePage::QUEUE_LIST_PADDING);
}

LogicalLength NarrowPrintQueueElement::preferred_text_column_height() const {
    return LogicalLength(text_column_cells(*this, Orientation::Vertical)
                             .info(LINE_SPACING, TEXT_COLUMN_PADDING, BoxAlignment::Stretch)
                             .preferred);
}

// Solves the column at its own preferred height, with the same spacing and padding, so Stretch has
// no spare space to share out. In the 65-high example the status line lands at 12 and the title at
// 12 + 15 + 8 = 35.
SharedVector<float> NarrowPrintQueueElement::solve_text_column() const {
    return text_column_cells(*this, Orientation::Vertical)
        .solve(text_column_height.get().get(), LINE_SPACING, TEXT_COLUMN_PADDING,
               BoxAlignment::Stretch);
}

LogicalLength NarrowPrintQueueElement::row_height() const {
    return LogicalLength(text_column_height.get().get() + CARD_MARGIN);
}

LogicalRect NarrowPrintQueueElement::item_geometry(std::uint32_t node) const {
    const float row_width = width.get().get();
    switch (node) {
    case ROOT: {
        const std::optional<VRc<ItemTreeVTable, HomePage>> owner =
            owner_component<HomePage>(parent);
        if (!owner) {
            return {};
        }
        // The list's cache holds the cells of all its rows; subtree_index picks this instance's
        // cell, which gives the row's y and height.
        const LayoutCell cell =
            read_layout_instance((*owner)->queue_list_cache, 0, repeated.subtree_index());
        return {{HomePage::QUEUE_LIST_PADDING, cell.pos}, {row_width, cell.size}};
    }
    case CARD:
        return {{0, 0}, {row_width, card.height.get().get()}};
    case TEXT_COLUMN:
        return {{0, TEXT_COLUMN_Y}, {row_width, text_column_height.get().get()}};
    case STATUS_LINE:
    case TITLE_LINE: {
        // STATUS_LINE and TITLE_LINE must stay consecutive: 5 - 5 reads cell 0 and 6 - 5 reads
        // cell 1. The positions are relative to the text column, not the row.
        const LayoutCell cell = read_layout_cell(text_column_cache, node - STATUS_LINE);
        return {{LINE_X, cell.pos}, {row_width - 2 * LINE_X, cell.size}};
    }
    default:
        // Reached for the card's shadow and face, which the ShadowBox places itself; a node it
        // does not know gets an empty rectangle.
        return card.item_geometry(node).value_or(LogicalRect{});
    }
}

LayoutInfo NarrowPrintQueueElement::layout_info(Orientation orientation) const {
    switch (orientation) {
    case Orientation::Vertical:
        return fixed_size_constraint(row_height().get());
    case Orientation::Horizontal:
        // The lines are stacked, so width is the cross axis here, with a margin of 12 on both
        // sides.
        return text_column_cells(*this, orientation).info_ortho(Padding{LINE_X, LINE_X});
    }
    // Reached only if orientation holds neither of the two values handled above.
    return {};
}

} // namespace korva
