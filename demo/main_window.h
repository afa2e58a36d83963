// MainWindow: the panel's root component. The screen is divided into the 48-pixel side bar on
// the left and the page area to its right, by a horizontal box layout over the window's width,
// and a thick rounded frame is drawn over the edge of the screen. The page area shows exactly
// one page: the main page that PrinterState.current_page chooses (through the page switcher)
// while current_subpage is None, else the sub-page it names.
//
// W and H are the window's width and height, C the main layout's cache: the side bar's x and
// width in C[0] and C[1], the page area's in C[2] and C[3].
//
//   node  item / dynamic        parent  x, y, width, height       values
//   0     WindowItem            -       0, 0, W, H                background the palette's; title
//                                                                 "Korva printer demo"; font
//                                                                 "Inter 24pt Medium", 12
//   1     Rectangle             0       C[0], 0, 48, H            the side bar (SideBar)
//   2     Rectangle             0       C[2], 0, C[3], H          the page area, 0xfff8fafc
//   3     BasicBorderRectangle  0       -10, -10, W + 20, H + 20  the screen frame: border
//                                                                 0xff212e4a, 10 wide, radius 30
//   4     Empty                 1       the side bar's icon column
//   5     BasicBorderRectangle  1       the settings icon
//   6     dynamic 5             4       the side-bar icons
//   7     ImageItem             5       the settings icon's picture
//   8     TouchArea             5       the settings icon's touch area
//   9     dynamic 0             2       the page switcher, while current_subpage = None
//   10    dynamic 1             2       the scan page, while current_subpage = Scan
//   11    dynamic 2             2       the scan position page, ScanPosition
//   12    dynamic 3             2       the copy page, Copy
//   13    dynamic 4             2       the copy position page, CopyPosition
#pragma once

#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/graphics/color.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/rectangle.h"
#include "core/items/window_item.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/platform/platform.h"
#include "core/platform/window_adapter.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "demo/page_switcher.h"
#include "demo/ui/copies_page.h"
#include "demo/ui/globals.h"
#include "demo/ui/position_page.h"
#include "demo/ui/side_bar.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace korva {

struct MainWindowInner {
    enum Node : std::uint32_t {
        WINDOW = 0,
        SIDE_BAR = 1,
        PAGE_AREA = 2,
        SCREEN_FRAME = 3,
        ICON_COLUMN = 4,
        SETTINGS_ICON = 5,
        SIDE_BAR_ICONS = 6,
        SETTINGS_ICON_IMAGE = 7,
        SETTINGS_ICON_TOUCH_AREA = 8,
        PAGE_SWITCHER = 9,
        SCAN_PAGE = 10,
        SCAN_POSITION_PAGE = 11,
        COPY_PAGE = 12,
        COPY_POSITION_PAGE = 13,
    };

    static constexpr std::string_view TITLE = "Korva printer demo";
    static constexpr std::string_view DEFAULT_FONT_FAMILY = "Inter 24pt Medium";
    static constexpr float DEFAULT_FONT_SIZE = 12;
    static constexpr Color PAGE_AREA_BACKGROUND = Color::from_argb_encoded(0xfff8fafc);
    static constexpr Color SCREEN_FRAME_COLOR = Color::from_argb_encoded(0xff212e4a);
    static constexpr float SCREEN_FRAME_WIDTH = 10;
    static constexpr float SCREEN_FRAME_RADIUS = 30;
    // The smallest and preferred window the panel asks for.
    static constexpr LogicalSize MINIMUM_SIZE{320, 240};

    ItemTreeWeak self_weak;
    std::optional<Rc<described::SharedGlobals>> globals;

    WindowItem window;
    Rectangle page_area;
    BasicBorderRectangle screen_frame;
    described::SideBar side_bar;

    Conditional<PageSwitcher> page_switcher;
    Conditional<described::ScanPage> scan_page;
    Conditional<described::ScanPositionPage> scan_position_page;
    Conditional<described::CopyPage> copy_page;
    Conditional<described::CopyPositionPage> copy_position_page;

    Callback<> quit;

    Property<SharedVector<float>> main_layout_cache;
    Property<LayoutInfo> main_layout_info_h;
    Property<LayoutInfo> main_layout_info_v;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0),  // 0 window
        ItemTreeNode::item_node(2, 4, 0, 1),  // 1 side bar
        ItemTreeNode::item_node(5, 9, 0, 2),  // 2 page area
        ItemTreeNode::item_node(0, 14, 0, 3), // 3 screen frame
        ItemTreeNode::item_node(1, 6, 1, 4),  // 4 icon column
        ItemTreeNode::item_node(2, 7, 1, 5),  // 5 settings icon
        ItemTreeNode::dynamic_node(5, 4),     // 6 side-bar icons
        ItemTreeNode::item_node(0, 14, 5, 6), // 7 settings icon picture
        ItemTreeNode::item_node(0, 14, 5, 7), // 8 settings icon touch area
        ItemTreeNode::dynamic_node(0, 2),     // 9 page switcher
        ItemTreeNode::dynamic_node(1, 2),     // 10 scan page
        ItemTreeNode::dynamic_node(2, 2),     // 11 scan position page
        ItemTreeNode::dynamic_node(3, 2),     // 12 copy page
        ItemTreeNode::dynamic_node(4, 2),     // 13 copy position page
    };
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(MainWindowInner, window),
            KORVA_ITEM(MainWindowInner, side_bar.root),
            KORVA_ITEM(MainWindowInner, page_area),
            KORVA_ITEM(MainWindowInner, screen_frame),
            KORVA_ITEM(MainWindowInner, side_bar.icon_column),
            KORVA_ITEM(MainWindowInner, side_bar.settings_icon.root),
            KORVA_ITEM(MainWindowInner, side_bar.settings_icon.image),
            KORVA_ITEM(MainWindowInner, side_bar.settings_icon.touch_area),
        };
    }
    auto dynamic_nodes() {
        return std::tie(page_switcher, scan_page, scan_position_page, copy_page, copy_position_page,
                        side_bar.icons);
    }

    static Rc<described::SharedGlobals> make_globals(ItemTreeWeak root) {
        return described::SharedGlobals::make(std::move(root));
    }
    // The panel's fonts go to the renderer of its window.
    void window_adapter_created(WindowAdapter& adapter);
    void init(const VRc<ItemTreeVTable, MainWindowInner>& self);

    LayoutInfo layout_info(Orientation orientation) const;
    LogicalRect item_geometry(std::uint32_t index) const;

    // Bindings.
    Brush palette_background() const;
    LogicalLength window_height() const { return window.height.get(); }
    BoxLayoutCells main_layout_cells(Orientation orientation) const;
    SharedVector<float> solve_main_layout() const;
    LayoutInfo main_layout_info_horizontal() const;
    LayoutInfo main_layout_info_vertical() const;
    template <described::SubPage Shown>
    bool shows_subpage() const {
        return (*globals)->printer_state->current_subpage.get() == Shown;
    }
};

// The public handle of the main window, which the application entry creates and runs.
class MainWindow {
public:
    using Component = VRc<ItemTreeVTable, MainWindowInner>;

    // Builds the main window and its globals, shown in a window adapter that the platform
    // creates. Fails when no platform is installed or the platform cannot make the adapter.
    static Result<MainWindow, PlatformError> create();

    // Shows the window, runs the platform's event loop and hides the window; the first error
    // ends it and is returned.
    Result<Ok, PlatformError> run() const;
    Result<Ok, PlatformError> show() const;
    Result<Ok, PlatformError> hide() const;

    // The handle of a global singleton: PrinterQueue, PrinterState or FluentPalette.
    template <typename Global>
    const Rc<Global>& global() const {
        return (*component_->globals)->template get<Global>();
    }

    // The handler of the window's quit callback, which takes and returns nothing.
    template <typename F>
    void on_quit(F handler) const {
        component_->quit.set_handler(
            [handler = std::move(handler)](const std::tuple<>&) mutable { handler(); });
    }
    void invoke_quit() const { component_->quit.call(std::tuple<>()); }

    const Component& component() const { return component_; }

private:
    explicit MainWindow(Component component)
        : component_(std::move(component)) {}

    Component component_;
};

} // namespace korva
