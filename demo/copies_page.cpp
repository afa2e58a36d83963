/*
 * Wires the first page of a flow and places its parts. Setup initialises the frame, the card and
 * the button, then installs the bindings; the heights solved into content_cache and the width from
 * inner_width together give item_geometry the two cells. A click on the button writes the flow's
 * position step to the shared printer state.
 */
#include "demo/copies_page.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "core/text/translations.h"
#include "demo/translation_domain.h"

namespace korva {

template <typename Flow>
void CopiesPage<Flow>::setup(const VRc<ItemTreeVTable, CopiesPage>& self) {
    frame.init(map_part(self, &CopiesPage::frame), Flow::TITLE);
    // 8 here and 13 below are the nodes where the children of the card and of the button start, so
    // they must agree with item_tree.
    copies.init(map_part(self, &CopiesPage::copies), COPIES, 8);
    button.init(map_part(self, &CopiesPage::button), BUTTON, 13);

    const ComponentInit<CopiesPage> install(self_weak, *this);
    install.template bind<&CopiesPage::solve_content>(content_cache);
    install.template bind<&CopiesPage::inner_width>(copies.width);
    install.template bind<&CopiesPage::inner_width>(button.width);
    install.template handle<&CopiesPage::continue_clicked>(button.clicked);
    install.set(copies.label.text, translate("Copies", Flow::CONTEXT, TRANSLATION_DOMAIN));
    install.set(copies.value, 1);
    install.set(button.text, SharedString("Continue"));
    install.mark_constant(copies.label.text, button.text);
}

template <typename Flow>
LogicalLength CopiesPage<Flow>::inner_width() const {
    return LogicalLength(frame.width.get().get() - 2 * MARGIN);
}

template <typename Flow>
SharedVector<float> CopiesPage<Flow>::solve_content() const {
    // The card must go in before the button, because item_geometry finds a cell by node - COPIES.
    // A content area 400 high gives the cache 12, 90, 322, 66.
    BoxLayoutCells cells;
    cells.add(copies.layout_info(Orientation::Vertical) + fixed_size_constraint(SpinBox::HEIGHT));
    cells.add(button.layout_info(Orientation::Vertical) +
              fixed_size_constraint(PushButton::HEIGHT));
    return cells.solve(frame.content_geometry().size.height, 0, CONTENT_PADDING,
                       BoxAlignment::SpaceBetween);
}

// Dereferences globals unchecked, so it must be filled before the button can be clicked.
template <typename Flow>
void CopiesPage<Flow>::continue_clicked() {
    (*globals)->printer_state->current_subpage.set(Flow::POSITION_STEP);
}

template <typename Flow>
LogicalRect CopiesPage<Flow>::item_geometry(std::uint32_t node) const {
    if (node == COPIES || node == BUTTON) {
        const LayoutCell cell = read_layout_cell(content_cache, node - COPIES);
        return {{MARGIN, cell.pos}, {inner_width().get(), cell.size}};
    }
    if (std::optional<LogicalRect> rect = frame.item_geometry(node)) {
        return *rect;
    }
    if (std::optional<LogicalRect> rect = copies.item_geometry(node)) {
        return *rect;
    }
    // A node that no part knows gets an empty rectangle.
    return button.item_geometry(node).value_or(LogicalRect{});
}

// The header declares these instantiations extern, so a new flow needs a line in both places.
template struct CopiesPage<ScanFlow>;
template struct CopiesPage<CopyFlow>;

} // namespace korva
