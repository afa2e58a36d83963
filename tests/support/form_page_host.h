// A host for the panel's form pages, shaped like the main window: a 480 x 272 window with a
// 48-pixel strip on the left (a touch area over it stands in for the side bar) and the page
// area beside it, where the settings page and the four scan and copy pages are conditional
// children chosen by the printer state as the main window chooses them. The host is built as
// the main window is, through new_root_component with the panel's globals, in a test window
// whose renderer measures every text in the panel's embedded fonts, as the board draws them.
// Frames are drawn with the scene builder, the open popups over the host.
//
//     0 WindowItem window               0, 0, 480 x 272
//       1 Rectangle side_bar            0, 0, 48 x 272
//         3 TouchArea side_bar_touch    0, 0, 48 x 272
//       2 Rectangle page_area           48, 0, 432 x 272
//         4 settings (dynamic 0)        while the settings page is chosen
//         5 scan (dynamic 1)            5-8: while current_subpage names the page
//         6 scan_position (dynamic 2)
//         7 copy (dynamic 3)
//         8 copy_position (dynamic 4)
#pragma once

#include "core/base/allocator.h"
#include "core/base/result.h"
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/rectangle.h"
#include "core/items/touch_area.h"
#include "core/items/window_item.h"
#include "core/platform/korva_context.h"
#include "core/window/native_window_mapping.h"
#include "core/window/window.h"
#include "core/window/window_event.h"
#include "core/window/window_inner.h"
#include "demo/assets/embedded_fonts.h"
#include "demo/ui/copies_page.h"
#include "demo/ui/globals.h"
#include "demo/ui/position_page.h"
#include "demo/ui/settings_page.h"
#include "support/page_host.h"
#include "support/scene_frame.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace korva::test_support {

// The size of a text item on one line in the embedded fonts: where the pages place it.
template <typename Text>
LogicalSize measured_text(const Text& text, const ItemRc& text_rc) {
    return testing::measure_in_embedded_fonts(RenderTextRef::of(text), text_rc, std::nullopt,
                                              TextWrap::NoWrap);
}

struct PageHost {
    static constexpr LogicalRect PAGE_AREA{{48, 0}, {432, 272}};

    ItemTreeWeak self_weak;
    std::optional<Rc<described::SharedGlobals>> globals;
    WindowItem window;
    Rectangle side_bar;
    Rectangle page_area;
    TouchArea side_bar_touch;
    Conditional<described::SettingsPage> settings;
    Conditional<described::ScanPage> scan;
    Conditional<described::ScanPositionPage> scan_position;
    Conditional<described::CopyPage> copy;
    Conditional<described::CopyPositionPage> copy_position;
    int side_bar_clicks = 0;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(1, 3, 0, 1), // 1 side bar
        ItemTreeNode::item_node(5, 4, 0, 2), // 2 page area
        ItemTreeNode::item_node(0, 9, 1, 3), // 3 side bar touch area
        ItemTreeNode::dynamic_node(0, 2),    // 4 settings
        ItemTreeNode::dynamic_node(1, 2),    // 5 scan
        ItemTreeNode::dynamic_node(2, 2),    // 6 scan position
        ItemTreeNode::dynamic_node(3, 2),    // 7 copy
        ItemTreeNode::dynamic_node(4, 2),    // 8 copy position
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(PageHost, window), KORVA_ITEM(PageHost, side_bar),
                          KORVA_ITEM(PageHost, page_area), KORVA_ITEM(PageHost, side_bar_touch)};
    }
    auto dynamic_nodes() { return std::tie(settings, scan, scan_position, copy, copy_position); }

    static Rc<described::SharedGlobals> make_globals(ItemTreeWeak root) {
        return described::SharedGlobals::make(root);
    }
    void window_adapter_created(WindowAdapter& adapter) {
        register_embedded_fonts(adapter.renderer());
    }

    void init(const VRc<ItemTreeVTable, PageHost>&) {
        const ComponentInit<PageHost> install(self_weak, *this);
        install.bind<&PageHost::settings_shown>(settings.model);
        install.bind<&PageHost::shows<described::SubPage::Scan>>(scan.model);
        install.bind<&PageHost::shows<described::SubPage::ScanPosition>>(scan_position.model);
        install.bind<&PageHost::shows<described::SubPage::Copy>>(copy.model);
        install.bind<&PageHost::shows<described::SubPage::CopyPosition>>(copy_position.model);
        install.handle<&PageHost::side_bar_clicked>(side_bar_touch.clicked);
        install.set(window.background, Color::from_argb_encoded(0xfffafafa));
        install.set(side_bar.background, Color::from_argb_encoded(0xff0f172b));
        install.set(page_area.background, Color::from_argb_encoded(0xfff8fafc));
        install.set(side_bar_touch.enabled, true);
    }

    described::PrinterState& state() const { return *(*globals)->printer_state; }
    bool settings_shown() const {
        return state().current_subpage.get() == described::SubPage::None &&
               state().current_page.get() == described::Pages::Settings;
    }
    template <described::SubPage Page>
    bool shows() const {
        return state().current_subpage.get() == Page;
    }
    // Leaves any page for the home page, as a side-bar icon does.
    void side_bar_clicked() {
        ++side_bar_clicks;
        state().current_subpage.set(described::SubPage::None);
        state().current_page.set(described::Pages::Home);
    }

    LogicalRect item_geometry(std::uint32_t node) const {
        switch (node) {
        case 0:
            return {{0, 0}, {window.width.get().get(), window.height.get().get()}};
        case 1:
        case 3:
            return {{0, 0}, {48, 272}};
        case 2:
            return PAGE_AREA;
        default:
            return {};
        }
    }
};

using PageHostRc = VRc<ItemTreeVTable, PageHost>;

// The host in a fresh test window, with its pages chosen by the printer state; the pages are
// settled (instantiated) after every event and by settle().
class PageHostFixture {
public:
    PageHostFixture() = default;
    PageHostFixture(const PageHostFixture&) = delete;
    PageHostFixture& operator=(const PageHostFixture&) = delete;
    ~PageHostFixture() {
        if (host) {
            window().close_all_popups();
        }
    }

    PageHost& page_host() const { return **host; }
    described::PrinterState& state() const { return page_host().state(); }
    described::PrinterQueue& queue() const { return *(*page_host().globals)->printer_queue; }
    Rc<WindowAdapter> adapter() const {
        return (*page_host().globals)->window_adapter_impl().unwrap();
    }
    WindowInner& window() const { return adapter()->window().inner(); }

    // Shows a page: the settings page, or a step of the scan and copy flows.
    void show(described::Pages page, described::SubPage subpage = described::SubPage::None) {
        state().current_page.set(page);
        state().current_subpage.set(subpage);
        settle();
    }
    void settle() const { window().ensure_tree_instantiated(); }
    // Empties what the test window records (dirty marks, window properties), keeping the
    // vectors' room, so that recording does not count as heap the pages take.
    void forget_records() const {
        testing::TestWindowAdapter& test_window = testing::test_adapter(adapter());
        test_window.test_renderer().dirty_marks.clear();
        test_window.window_properties.clear();
        test_window.positions.clear();
        test_window.set_sizes.clear();
        test_window.visibility.clear();
    }
    // One pass of the event loop, millis after the previous one.
    void advance(std::uint64_t millis) {
        TestPlatformState& platform = *installed_test_platform();
        platform.set_millis(platform.now.as_millis() + millis);
        update_timers_and_animations();
        settle();
    }

    void dispatch(WindowEvent event) const { adapter()->window().dispatch_event(event); }
    void press(LogicalPoint p) const {
        dispatch(WindowEvent{WindowEvent::PointerPressed{LogicalPosition::from_point(p)}});
    }
    void release(LogicalPoint p) const {
        dispatch(WindowEvent{WindowEvent::PointerReleased{LogicalPosition::from_point(p)}});
        dispatch(WindowEvent{WindowEvent::PointerExited{}});
    }
    void tap(LogicalPoint p) const {
        press(p);
        release(p);
    }
    // The centre of an item, in the coordinates of the window it is shown in (popups
    // included).
    static LogicalPoint centre_of(const ItemRc& item) {
        const LogicalRect rect = item.geometry();
        return map_to_native_window(
            item, {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
    }

    // The host's frame with the open popups over it.
    Frame frame() const {
        Frame drawn(480, 272);
        draw(drawn);
        return drawn;
    }
    void draw(Frame& drawn) const {
        const ItemTreeRc root = *host;
        render_frame(root, drawn);
        const auto popups = window().active_popups().borrow();
        for (const PopupWindow& popup : *popups) {
            if (const LogicalPoint* at = popup.embedded_at()) {
                render_component_to_buffer(
                    popup.component, *adapter(),
                    frame_geometry(drawn, ScaleFactor(1), RenderingRotation::NoRotation),
                    drawn.target(), whole_frame(drawn), *at);
            }
        }
    }

    // The host's window comes from the test platform, with the text measure. The panel's fonts
    // are registered for drawing, once for the program (the registry never forgets a font).
    static PageHostRc make_host() {
        testing::register_embedded_fonts_once();
        installed_test_platform()->create_window_adapter = [] {
            Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
            testing::TestRenderer& renderer = testing::test_renderer(adapter);
            renderer.measure_item = &testing::measure_in_embedded_fonts;
            // Keeps no journal of freed components, whose growth would count as the pages'.
            renderer.journal = nullptr;
            return WindowAdapterResult(std::move(adapter));
        };
        return new_root_component<PageHost>().unwrap();
    }

    std::optional<PageHostRc> host = make_host();
};

// The first visits of a page may grow the runtime's pools and vectors (dependency cells,
// timer slots, the popup list); after three of them, each visit (show_page, then the home page
// again) must give back all it took. A visit draws the page into a frame made beforehand, so that
// the heap the page holds and its peak, recorded with the test's properties, are the page's own.
template <typename Test, typename ShowPage>
void expect_visits_leave_no_heap_behind(Test& test, ShowPage show_page) {
    Frame drawn(480, 272);
    const auto visit = [&] {
        test.forget_records();
        show_page();
        test.draw(drawn);
    };
    for (int warm_up = 0; warm_up < 3; ++warm_up) {
        visit();
        test.show(described::Pages::Home);
    }
    const std::size_t before = heap_stats().current_bytes;
    std::array<std::size_t, 3> after{};
    std::size_t shown = 0;
    std::size_t peak = 0;
    for (std::size_t& left : after) {
        reset_heap_peak();
        visit();
        shown = heap_stats().current_bytes;
        peak = heap_stats().peak_bytes;
        test.show(described::Pages::Home);
        left = heap_stats().current_bytes;
    }
    // The test framework's own records allocate too: they come after the measurements.
    for (std::size_t left : after) {
        EXPECT_EQ(left, before);
    }
    ::testing::Test::RecordProperty("page_bytes", static_cast<int>(shown - before));
    ::testing::Test::RecordProperty("page_peak_bytes", static_cast<int>(peak - before));
}

} // namespace korva::test_support
