/*
 * Opens with `loaded` false and lets a short timer set it, which is the change the bars watch to
 * start growing. The bars' row is solved into `bars_cache`, where each bar looks up its own cell.
 * setup must run before init, which starts the timer from the values set there.
 */
#include "demo/ink_page.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "core/layout/box_layout_cells.h"

namespace korva {

void InkPage::setup(const VRc<ItemTreeVTable, InkPage>& self) {
    frame.init(map_part(self, &InkPage::frame), "Ink Level");
    const ComponentInit<InkPage> install(self_weak, *this);
    install.bind<&InkPage::ink_levels>(ink_bars.model());
    install.bind<&InkPage::solve_bars>(bars_cache);
    install.handle<&InkPage::load_timer_triggered>(load_timer.triggered);
    // Unlike the interval, this is not marked constant, because load_timer_triggered clears it to
    // keep the timer from firing again.
    install.set(load_timer.running, true);
    install.set(load_timer.interval, LOAD_DELAY_MILLIS);
    install.mark_constant(load_timer.interval);
}

void InkPage::init() {
    load_timer.track(self_weak);
    update_timers();
}

void InkPage::load_timer_triggered() {
    load_timer.running.set(false);
    loaded.set(true);
}

ModelRc<described::InkLevel> InkPage::ink_levels() const {
    return (*globals)->printer_state->ink_levels.get();
}

LogicalRect InkPage::bars_box_geometry() const {
    const LogicalSize content = frame.content_geometry().size;
    // The width is a share of the whole page, the height a share of the content area only.
    const LogicalSize box{frame.width.get().get() * BOX_WIDTH_FRACTION,
                          content.height * BOX_HEIGHT_FRACTION};
    return {{(content.width - box.width) / 2, (content.height - box.height) / 2}, box};
}

SharedVector<float> InkPage::solve_bars() const {
    BoxLayoutCells cells(4);
    add_instance_cells(cells, ink_bars, Orientation::Horizontal);
    const float width = bars_box_geometry().size.width;
    // A box 300 wide leaves 15 between bars, so four bars share 300 - 3 * 15 = 255.
    return cells.solve(width, width * SPACING_FRACTION, Padding{}, BoxAlignment::Stretch);
}

LogicalRect InkPage::item_geometry(std::uint32_t node) const {
    if (const std::optional<LogicalRect> in_frame = frame.item_geometry(node)) {
        return *in_frame;
    }
    return node == BARS_BOX ? bars_box_geometry() : LogicalRect{};
}

} // namespace korva
