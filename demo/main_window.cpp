/*
 * Wires up the panel's root component, answers geometry and size queries about it, and backs the
 * public window handle. init binds the properties to methods, so the main layout is solved from
 * the window's width and item_geometry reads side bar and page area positions out of the cached
 * result. The same two cells from main_layout_cells also feed the constraints that layout_info
 * reports, which keeps solution and constraints in step. Background and page choice come from the
 * shared globals, while run, show and hide reach the window through its adapter.
 */
#include "demo/main_window.h"

#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/items/layout_cells_of_items.h"
#include "core/layout/box_layout.h"
#include "demo/assets/embedded_fonts.h"

namespace korva {

void MainWindowInner::window_adapter_created(WindowAdapter& adapter) {
    register_embedded_fonts(adapter.renderer());
}

// globals must hold a value before this runs: it is dereferenced unchecked here and again in the
// bindings for the background and the sub-pages.
void MainWindowInner::init(const VRc<ItemTreeVTable, MainWindowInner>& self) {
    side_bar.init(map_part(self, &MainWindowInner::side_bar), *globals, SIDE_BAR, ICON_COLUMN);

    const ComponentInit<MainWindowInner> install(self_weak, *this);
    install.bind<&MainWindowInner::palette_background>(window.background);
    install.bind<&MainWindowInner::window_height>(side_bar.height);
    install.bind<&MainWindowInner::solve_main_layout>(main_layout_cache);
    install.bind<&MainWindowInner::main_layout_info_horizontal>(main_layout_info_h);
    install.bind<&MainWindowInner::main_layout_info_vertical>(main_layout_info_v);
    // Each conditional compares the same current_subpage with a different value, so at most one of
    // the five is true. With Copy, copy_page is true and the other four are false.
    install.bind<&MainWindowInner::shows_subpage<described::SubPage::None>>(page_switcher.model);
    install.bind<&MainWindowInner::shows_subpage<described::SubPage::Scan>>(scan_page.model);
    install.bind<&MainWindowInner::shows_subpage<described::SubPage::ScanPosition>>(
        scan_position_page.model);
    install.bind<&MainWindowInner::shows_subpage<described::SubPage::Copy>>(copy_page.model);
    install.bind<&MainWindowInner::shows_subpage<described::SubPage::CopyPosition>>(
        copy_position_page.model);

    install.set(window.title, SharedString(TITLE));
    install.set(window.default_font_family, SharedString(DEFAULT_FONT_FAMILY));
    install.set(window.default_font_size, LogicalLength(DEFAULT_FONT_SIZE));
    install.set(page_area.background, PAGE_AREA_BACKGROUND);
    install.set(screen_frame.border_color, SCREEN_FRAME_COLOR);
    install.set(screen_frame.border_width, LogicalLength(SCREEN_FRAME_WIDTH));
    install.set(screen_frame.border_radius, LogicalLength(SCREEN_FRAME_RADIUS));
    // Marked after the sets above, so each property already holds its final value when it is
    // declared constant.
    install.mark_constant(window.title, window.default_font_family, window.default_font_size,
                          page_area.background, screen_frame.border_color,
                          screen_frame.border_width, screen_frame.border_radius);
}

LayoutInfo MainWindowInner::layout_info(Orientation orientation) const {
    const bool horizontal = orientation == Orientation::Horizontal;
    const float minimum = horizontal ? MINIMUM_SIZE.width : MINIMUM_SIZE.height;
    // Combines the window item's own constraints, those of the main layout and the panel's floor,
    // which is 320 horizontally and 240 vertically as both minimum and preferred size.
    return item_layout_info(*this, WINDOW, orientation) +
           (horizontal ? main_layout_info_h.get() : main_layout_info_v.get()) +
           LayoutInfo{.min = minimum, .preferred = minimum};
}

LogicalRect MainWindowInner::item_geometry(std::uint32_t index) const {
    const float width = window.width.get().get();
    const float height = window.height.get().get();
    switch (index) {
    case WINDOW:
        return {{0, 0}, {width, height}};
    case SIDE_BAR:
        return {{read_layout_cell(main_layout_cache, 0).pos, 0},
                {described::SideBar::WIDTH, height}};
    case PAGE_AREA: {
        const LayoutCell cell = read_layout_cell(main_layout_cache, 1);
        return {{cell.pos, 0}, {cell.size, height}};
    }
    case SCREEN_FRAME:
        // The rectangle reaches one border width past the window on each side: a 320 by 240 window
        // gives -10, -10, 340, 260.
        return {{-SCREEN_FRAME_WIDTH, -SCREEN_FRAME_WIDTH},
                {width + 2 * SCREEN_FRAME_WIDTH, height + 2 * SCREEN_FRAME_WIDTH}};
    default:
        // The side bar answers for its inner nodes; an index it does not know either gets an empty
        // rectangle.
        return side_bar.item_geometry(index).value_or(LogicalRect{});
    }
}

Brush MainWindowInner::palette_background() const {
    return (*globals)->fluent_palette->background.get();
}

// The side bar, exactly 48 wide whatever its column asks for, and the page area, which takes
// the rest.
BoxLayoutCells MainWindowInner::main_layout_cells(Orientation orientation) const {
    BoxLayoutCells cells(2);
    LayoutInfo side_bar_cell = side_bar.layout_info(orientation);
    // The fixed width applies to the horizontal axis only; vertically the side bar's own
    // constraints pass through unchanged.
    if (orientation == Orientation::Horizontal) {
        side_bar_cell = side_bar_cell + LayoutInfo{.max = described::SideBar::WIDTH,
                                                   .min = described::SideBar::WIDTH};
    }
    cells.add(side_bar_cell);
    // The page area adds no constraints of its own, so whichever page is showing does not change
    // the layout info of the window.
    cells.add(LayoutInfo{});
    return cells;
}

// At a width of 320 the cache holds 0, 48 for the side bar and 48, 272 for the page area. Cell
// order matters, because item_geometry reads the side bar as cell 0 and the page area as cell 1.
SharedVector<float> MainWindowInner::solve_main_layout() const {
    return main_layout_cells(Orientation::Horizontal)
        .solve(window.width.get().get(), 0, Padding{}, BoxAlignment::Stretch);
}

LayoutInfo MainWindowInner::main_layout_info_horizontal() const {
    return main_layout_cells(Orientation::Horizontal).info(0, Padding{}, BoxAlignment::Stretch);
}

// The cells lie side by side, so height is the cross axis: their vertical constraints are combined
// by info_ortho instead of being stacked along the layout.
LayoutInfo MainWindowInner::main_layout_info_vertical() const {
    return main_layout_cells(Orientation::Vertical).info_ortho(Padding{});
}

Result<MainWindow, PlatformError> MainWindow::create() {
    Result<Component, PlatformError> component = new_root_component<MainWindowInner>();
    if (component.is_err()) {
        return Err(component.error());
    }
    return MainWindow(std::move(component).unwrap());
}

namespace {

// f(the main window's window), once the window adapter exists; an error creating it is
// returned.
template <typename F>
Result<Ok, PlatformError> with_window(const MainWindow::Component& component, F&& f) {
    // The local result keeps its Rc to the adapter while f uses the window, which for run lasts as
    // long as the event loop. On an error f is not called.
    Result<Rc<WindowAdapter>, PlatformError> adapter = (*component->globals)->window_adapter_impl();
    if (adapter.is_err()) {
        return Err(adapter.error());
    }
    return f(adapter.value()->window());
}

} // namespace

Result<Ok, PlatformError> MainWindow::run() const {
    return with_window(component_, &run_window);
}

Result<Ok, PlatformError> MainWindow::show() const {
    return with_window(component_, [](Window& window) { return window.show(); });
}

Result<Ok, PlatformError> MainWindow::hide() const {
    return with_window(component_, [](Window& window) { return window.hide(); });
}

} // namespace korva
