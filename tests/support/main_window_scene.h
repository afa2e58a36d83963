// The panel's main window in a test window: the test platform makes a 480 x 272 test window
// adapter for it, which measures texts in the panel's embedded fonts, and the scene feeds
// pointer events through that window as the board's touch input would, settling the tree as
// the next frame would.
#pragma once

#include "core/base/rc.h"
#include "core/geometry/lengths.h"
#include "core/geometry/window_geometry.h"
#include "core/item_tree/item_rc.h"
#include "core/items/item_geometry.h"
#include "core/platform/korva_context.h"
#include "core/platform/window_adapter.h"
#include "core/window/window.h"
#include "core/window/window_event.h"
#include "demo/main_window.h"
#include "support/page_host.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"

#include <cstdint>

namespace korva::testing {

inline constexpr PhysicalSize PANEL_SIZE{480, 272};

// Makes the test platform answer window adapter requests with a test adapter of PANEL_SIZE.
inline test_support::TestPlatformState* install_panel_window_platform() {
    register_embedded_fonts_once();
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    platform->create_window_adapter = [] {
        Rc<WindowAdapter> adapter = WindowAdapter::create<TestWindowAdapter>(PANEL_SIZE);
        test_renderer(adapter).measure_item = &measure_in_embedded_fonts;
        return WindowAdapterResult(std::move(adapter));
    };
    return platform;
}

struct MainWindowScene {
    test_support::TestPlatformState* platform = install_panel_window_platform();
    MainWindow main_window = MainWindow::create().unwrap();

    MainWindowInner& inner() const { return *main_window.component(); }
    ItemTreeRc root() const { return main_window.component(); }
    ItemRc item(std::uint32_t node) const { return ItemRc(root(), node); }
    described::PrinterState& state() const {
        return *main_window.global<described::PrinterState>();
    }
    Rc<WindowAdapter> adapter() const { return (*inner().globals)->window_adapter_impl().unwrap(); }

    // A finger down and up again at p, in window coordinates, then the settle of the next
    // frame.
    void tap(LogicalPoint p) const {
        const LogicalPosition at = LogicalPosition::from_point(p);
        Window& window = adapter()->window();
        window.dispatch_event(WindowEvent{WindowEvent::PointerPressed{at}});
        window.dispatch_event(WindowEvent{WindowEvent::PointerReleased{at}});
        window.dispatch_event(WindowEvent{WindowEvent::PointerExited{}});
        settle();
    }
    // The clock moved on by millis, with what is due by then run, as the next loop pass would.
    void advance(std::uint64_t millis) const {
        platform->set_millis(platform->now.as_millis() + millis);
        update_timers_and_animations();
        settle();
    }
    // Brings the conditionals and repeaters up to date, as the renderer does before a frame.
    void settle() const { adapter()->window().inner().ensure_tree_instantiated(); }
    // Where the item's top left corner lies in the window.
    static LogicalPoint window_position(const ItemRc& item) {
        return map_to_window(item, item.geometry().origin);
    }
    void resize(LogicalSize size) const { adapter()->window().set_size(WindowSize{size}); }
};

} // namespace korva::testing
