/*
 * Wires up the page's properties and handlers, places its nodes and keeps its corner mark
 * blinking. Each timer trigger flips `blink`, which `guide_hidden` inverts for the clip, so the
 * mark comes and goes without any geometry changing. `solve_content` stacks the two cells into
 * `content_cache`; `item_geometry` reads them back from there and asks the frame and the button
 * about their own nodes.
 */
#include "demo/position_page.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "demo/assets/embedded_images.h"
#include "demo/natural_size.h"

#include <algorithm>

namespace korva {

template <typename Flow>
void PositionPage<Flow>::setup(const VRc<ItemTreeVTable, PositionPage>& self) {
    frame.init(map_part(self, &PositionPage::frame), POSITION_PAGE_TITLE);
    // 14 is the index of the button's first child in `item_tree`; it must move with the table when
    // nodes are added before it.
    button.init(map_part(self, &PositionPage::button), BUTTON, 14);

    const ComponentInit<PositionPage> install(self_weak, *this);
    install.template bind<&PositionPage::solve_content>(content_cache);
    install.template bind<&PositionPage::inner_width>(button.width);
    install.template bind<&PositionPage::guide_hidden>(guide_clip.clip);
    install.template handle<&PositionPage::blink_triggered>(blink_timer.triggered);
    install.template handle<&PositionPage::start_clicked>(button.clicked);
    install.set(button.text, SharedString("Start"));
    install.set(document.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_12));
    install.set(guide_clip.is_visibility_clip, true);
    install.set(guide_horizontal.background, Color::from_argb_encoded(0xff0000ff));
    install.set(guide_vertical.background, Color::from_argb_encoded(0xff0000ff));
    install.set(blink_timer.running, true);
    install.set(blink_timer.interval, BLINK_INTERVAL_MILLIS);
    // `guide_clip.clip` stays out of this list because its binding follows `blink`.
    install.mark_constant(button.text, document.source, guide_clip.is_visibility_clip,
                          guide_horizontal.background, guide_vertical.background);
}

template <typename Flow>
void PositionPage<Flow>::init() {
    blink_timer.track(self_weak);
    update_timers();
}

template <typename Flow>
LogicalLength PositionPage<Flow>::inner_width() const {
    return LogicalLength(frame.width.get().get() - 2 * MARGIN);
}

template <typename Flow>
bool PositionPage<Flow>::guide_hidden() const {
    return !blink.get();
}

template <typename Flow>
SharedVector<float> PositionPage<Flow>::solve_content() const {
    BoxLayoutCells cells;
    cells.add(item_layout_info(*this, PICTURE_AREA, Orientation::Vertical) +
              fixed_size_constraint(PICTURE_AREA_HEIGHT));
    cells.add(button.layout_info(Orientation::Vertical) +
              fixed_size_constraint(PushButton::HEIGHT));
    // With a content height of 195, the padding and cells take 24 + 96 + 66 = 186; the remaining 9
    // go between them, so the button starts at 12 + 96 + 9 = 117.
    return cells.solve(frame.content_geometry().size.height, 0, CONTENT_PADDING,
                       BoxAlignment::SpaceBetween);
}

template <typename Flow>
void PositionPage<Flow>::blink_triggered() {
    blink.set(!blink.get());
}

// Back to the main pages first, then the job: the page is gone at the next settle, after the
// job has been queued.
template <typename Flow>
void PositionPage<Flow>::start_clicked() {
    const described::SharedGlobals& shared = **globals;
    shared.printer_state->current_subpage.set(described::SubPage::None);
    shared.printer_queue->invoke_start_job(SharedString(Flow::JOB_TITLE));
}

template <typename Flow>
LogicalRect PositionPage<Flow>::item_geometry(std::uint32_t node) const {
    switch (node) {
    case PICTURE_AREA:
    case BUTTON: {
        // The cells were added in node order, so BUTTON reads cell 7 - 6 = 1.
        const LayoutCell cell = read_layout_cell(content_cache, node - PICTURE_AREA);
        return {{MARGIN, cell.pos}, {inner_width().get(), cell.size}};
    }
    case PICTURE_BOX: {
        // An inner width of 296 gives x = 76; below 144 the box stays at the left edge instead of
        // moving to a negative x.
        const float x = std::max(0.0f, (inner_width().get() - PICTURE_BOX_SIZE.width) / 2);
        return {{x, 0}, PICTURE_BOX_SIZE};
    }
    case DOCUMENT: {
        // The offset may be negative: a picture 164 wide starts at -10 and overhangs the box
        // equally on both sides.
        const LogicalSize size = natural_size(self_weak, DOCUMENT);
        return {{(PICTURE_BOX_SIZE.width - size.width) / 2, 0}, size};
    }
    case GUIDE_CLIP:
        return {};
    case GUIDE:
        return {{8, 10}, PICTURE_BOX_SIZE};
    case GUIDE_HORIZONTAL:
        return {{0, 0}, {14, 3}};
    case GUIDE_VERTICAL:
        return {{0, 0}, {3, 14}};
    default:
        break;
    }
    // The frame answers first for its own nodes; what remains goes to the button, and a node
    // neither knows gets an empty rectangle.
    if (std::optional<LogicalRect> rect = frame.item_geometry(node)) {
        return *rect;
    }
    return button.item_geometry(node).value_or(LogicalRect{});
}

// The member definitions are visible only here, so another flow needs its own instantiation here
// and a matching extern declaration in the header.
template struct PositionPage<ScanFlow>;
template struct PositionPage<CopyFlow>;

} // namespace korva
