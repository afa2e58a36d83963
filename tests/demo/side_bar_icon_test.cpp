// The side-bar icon in a host shaped like the main window's side bar: the settings icon, a
// sub-component of the root, and a column of repeated icons over a model of (page, picture)
// rows, laid out by a vertical box layout whose cache gives each repeated icon its place. The
// host is built as the main window is, through new_root_component with the panel's globals.
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/repeater.h"
#include "core/items/empty.h"
#include "core/items/layout_cells_of_items.h"
#include "core/items/rectangle.h"
#include "core/layout/box_layout_cells.h"
#include "core/models/model_rc.h"
#include "core/properties/dependency_list.h"
#include "demo/assets/embedded_fonts.h"
#include "demo/assets/embedded_images.h"
#include "demo/side_bar_icon.h"
#include "support/test_window_adapter.h"

#include <array>
#include <gtest/gtest.h>

namespace korva {
namespace {

constexpr float WINDOW_HEIGHT = 272;

// A row of the side bar's model: the page an icon shows, and its picture.
struct IconRow {
    Pages page = Pages::Home;
    Image image;
    friend bool operator==(const IconRow&, const IconRow&) = default;
};

struct SideBarHost;

// The repeated side-bar icon: a SideBarIcon whose picture and highlight follow its row.
struct RepeatedIcon {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<SharedGlobalsRc> globals;
    RepeatedRow<IconRow> repeated;
    SideBarIcon icon;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0), // 0 the icon's square
        ItemTreeNode::item_node(0, 3, 0, 1), // 1 its picture
        ItemTreeNode::item_node(0, 3, 0, 2), // 2 its touch area
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(RepeatedIcon, icon.root), KORVA_ITEM(RepeatedIcon, icon.image),
                          KORVA_ITEM(RepeatedIcon, icon.touch_area)};
    }

    void setup(const VRc<ItemTreeVTable, RepeatedIcon>& self) {
        icon.init(map_part(self, &RepeatedIcon::icon), *globals, 0, 1);
        const ComponentInit<RepeatedIcon> install(self_weak, *this);
        install.bind<&RepeatedIcon::picture>(icon.image.source);
        install.bind<&RepeatedIcon::shows_current_page>(icon.active);
        install.handle<&RepeatedIcon::icon_clicked>(icon.clicked);
    }

    Image picture() const { return repeated.model_data.get().image; }
    bool shows_current_page() const {
        return (*globals)->printer_state->current_page.get() == repeated.model_data.get().page;
    }
    void icon_clicked() {
        const Rc<PrinterState>& state = (*globals)->printer_state;
        state->current_subpage.set(SubPage::None);
        state->current_page.set(repeated.model_data.get().page);
    }

    LogicalRect item_geometry(std::uint32_t index) const;
    LayoutInfo layout_info(Orientation orientation) const { return icon.layout_info(orientation); }
};

// The host: the side bar with its icon column and its settings icon.
struct SideBarHost {
    ItemTreeWeak self_weak;
    std::optional<SharedGlobalsRc> globals;
    Empty window;
    Rectangle side_bar;
    Empty icon_column;
    SideBarIcon settings_icon;
    Repeater<RepeatedIcon> icons;
    Property<SharedVector<float>> icon_column_cache;
    Property<LayoutInfo> icon_column_layout_info;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(2, 2, 0, 1), // 1 side bar
        ItemTreeNode::item_node(1, 4, 1, 2), // 2 icon column
        ItemTreeNode::item_node(2, 5, 1, 3), // 3 settings icon
        ItemTreeNode::dynamic_node(0, 2),    // 4 repeated icons
        ItemTreeNode::item_node(0, 7, 3, 4), // 5 settings icon picture
        ItemTreeNode::item_node(0, 7, 3, 5), // 6 settings icon touch area
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(SideBarHost, window),
                          KORVA_ITEM(SideBarHost, side_bar),
                          KORVA_ITEM(SideBarHost, icon_column),
                          KORVA_ITEM(SideBarHost, settings_icon.root),
                          KORVA_ITEM(SideBarHost, settings_icon.image),
                          KORVA_ITEM(SideBarHost, settings_icon.touch_area)};
    }
    auto dynamic_nodes() { return std::tie(icons); }

    static SharedGlobalsRc make_globals(ItemTreeWeak root) { return SharedGlobals::make(root); }
    void window_adapter_created(WindowAdapter& adapter) {
        register_embedded_fonts(adapter.renderer());
    }

    void init(const VRc<ItemTreeVTable, SideBarHost>& self) {
        settings_icon.init(map_part(self, &SideBarHost::settings_icon), *globals, 3, 5);
        const ComponentInit<SideBarHost> install(self_weak, *this);
        install.bind<&SideBarHost::settings_page_shown>(settings_icon.active);
        install.bind<&SideBarHost::icon_model>(icons.model());
        install.bind<&SideBarHost::solve_icon_column>(icon_column_cache);
        install.bind<&SideBarHost::icon_column_info>(icon_column_layout_info);
        install.handle<&SideBarHost::settings_clicked>(settings_icon.clicked);
        install.set(side_bar.background, Color::from_argb_encoded(0xff0f172b));
        install.set(settings_icon.image.source,
                    Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_2));
        install.mark_constant(side_bar.background, settings_icon.image.source);
    }

    bool settings_page_shown() const {
        return (*globals)->printer_state->current_page.get() == Pages::Settings;
    }
    void settings_clicked() {
        const Rc<PrinterState>& state = (*globals)->printer_state;
        state->current_page.set(Pages::Settings);
        state->current_subpage.set(SubPage::None);
    }
    ModelRc<IconRow> icon_model() const {
        const std::array<IconRow, 2> rows = {
            IconRow{Pages::Home, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_0)},
            IconRow{Pages::Ink, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_1)},
        };
        return ModelRc<IconRow>::from_array(rows);
    }
    BoxLayoutCells column_cells() const {
        BoxLayoutCells cells;
        add_instance_cells(cells, icons, Orientation::Vertical);
        return cells;
    }
    static constexpr Padding COLUMN_PADDING{12, 0};
    static constexpr float COLUMN_SPACING = 12;
    SharedVector<float> solve_icon_column() const {
        return column_cells().solve(WINDOW_HEIGHT, COLUMN_SPACING, COLUMN_PADDING,
                                    BoxAlignment::Start);
    }
    LayoutInfo icon_column_info() const {
        return column_cells().info(COLUMN_SPACING, COLUMN_PADDING, BoxAlignment::Start);
    }

    LogicalRect item_geometry(std::uint32_t index) const {
        switch (index) {
        case 1:
            return {{0, 0}, {48, WINDOW_HEIGHT}};
        case 2:
            return {{6, 0}, {36, WINDOW_HEIGHT}};
        case 3:
            return {{6, WINDOW_HEIGHT - 48}, SideBarIcon::SIZE};
        default:
            return settings_icon.item_geometry(index).value_or(LogicalRect{});
        }
    }
};

// x 0 within the column, y where the column's layout put the icon's row.
LogicalRect RepeatedIcon::item_geometry(std::uint32_t index) const {
    if (index != 0) {
        return icon.item_geometry(index).value_or(LogicalRect{});
    }
    const std::optional<VRc<ItemTreeVTable, SideBarHost>> owner =
        owner_component<SideBarHost>(parent);
    if (!owner) {
        return {};
    }
    const LayoutCell cell =
        read_layout_instance((*owner)->icon_column_cache, 0, repeated.subtree_index());
    return {{0, cell.pos}, SideBarIcon::SIZE};
}

using HostRc = VRc<ItemTreeVTable, SideBarHost>;

class SideBarIconTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test_support::installed_test_platform()->create_window_adapter = [] {
            return WindowAdapterResult(WindowAdapter::create<testing::TestWindowAdapter>(
                PhysicalSize{480, static_cast<std::int32_t>(WINDOW_HEIGHT)}));
        };
    }

    PrinterState& state() const { return *(*host)->globals.value()->printer_state; }
    ItemTreeRc icon(std::size_t row) const { return *(*host)->icons.instance_at(row); }
    RepeatedIcon& repeated(std::size_t row) const {
        return *(*host)->icons.instance_at(row)->get();
    }

    std::optional<HostRc> host = new_root_component<SideBarHost>().unwrap();
};

TEST_F(SideBarIconTest, TheSettingsIconHighlightsWhileItsPageIsShown) {
    const SideBarIcon& settings = (*host)->settings_icon;
    EXPECT_EQ(settings.root.background.get(), Brush(Color{}));
    EXPECT_EQ(settings.image.colorize.get(), Brush(SideBarIcon::INACTIVE_COLORIZE));
    state().current_page.set(Pages::Settings);
    EXPECT_EQ(settings.root.background.get(),
              Brush(Color::from_argb_encoded(0xffffffff)).with_alpha(0.1f));
    EXPECT_EQ(settings.image.colorize.get(), Brush(SideBarIcon::ACTIVE_COLORIZE));
}

TEST_F(SideBarIconTest, ClickingTheSettingsIconLeavesTheSubPage) {
    state().current_subpage.set(SubPage::Scan);
    (*host)->settings_icon.touch_area.clicked.call(std::tuple<>());
    EXPECT_EQ(state().current_page.get(), Pages::Settings);
    EXPECT_EQ(state().current_subpage.get(), SubPage::None);
}

TEST_F(SideBarIconTest, ConstantsAreSetAndMarkedConstant) {
    const SideBarIcon& settings = (*host)->settings_icon;
    EXPECT_EQ(settings.root.border_radius.get(), LogicalLength(10));
    EXPECT_EQ(settings.image.image_fit.get(), ImageFit::Contain);
    EXPECT_TRUE(settings.touch_area.enabled.get());
    const auto is_constant = [](const PropertyHandle& handle) {
        return detail::is_constant_head_word(handle.dependencies());
    };
    for (const PropertyHandle* handle : std::initializer_list<const PropertyHandle*>{
             &settings.root.border_radius.handle(), &settings.image.image_fit.handle(),
             &settings.touch_area.enabled.handle(), &(*host)->side_bar.background.handle()}) {
        EXPECT_TRUE(is_constant(*handle));
    }
    EXPECT_FALSE(is_constant(settings.active.handle()));
}

TEST_F(SideBarIconTest, TheIconsChildrenSitInsideAndAroundItsSquare) {
    const ItemTreeRc root = *host;
    EXPECT_EQ(ItemRc(root, 3).geometry(), (LogicalRect{{6, 224}, {36, 36}}));
    EXPECT_EQ(ItemRc(root, 5).geometry(), SideBarIcon::IMAGE_GEOMETRY);
    EXPECT_EQ(ItemRc(root, 6).geometry(), SideBarIcon::TOUCH_AREA_GEOMETRY);
    EXPECT_EQ(ItemRc(icon(1), 1).geometry(), SideBarIcon::IMAGE_GEOMETRY);
    EXPECT_EQ(ItemRc(icon(1), 2).geometry(), SideBarIcon::TOUCH_AREA_GEOMETRY);
}

TEST_F(SideBarIconTest, RepeatedIconsStandInTheColumnOnePerRow) {
    ASSERT_EQ((*host)->icons.range(), (IndexRange{0, 2}));
    for (std::size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        ItemWeak parent;
        icon(row).vtable()->parent_node(icon(row).borrow(), parent);
        EXPECT_EQ(parent.index(), 4u);
        EXPECT_EQ(icon(row).vtable()->subtree_index(icon(row).borrow()), row);
        // Top padding 12, then 36-pixel icons 12 pixels apart.
        EXPECT_EQ(ItemRc(icon(row), 0).geometry(),
                  (LogicalRect{{0, 12 + 48.0f * static_cast<float>(row)}, {36, 36}}));
    }
    EXPECT_EQ((*host)->icon_column_layout_info.get().preferred, 12 + 36 + 12 + 36);
    EXPECT_EQ(repeated(1).icon.image.source.get(),
              Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_1));
}

TEST_F(SideBarIconTest, RepeatedIconsFollowAndSetTheCurrentPage) {
    EXPECT_TRUE(repeated(0).icon.active.get());
    EXPECT_FALSE(repeated(1).icon.active.get());
    state().current_subpage.set(SubPage::Copy);
    repeated(1).icon.touch_area.clicked.call(std::tuple<>());
    EXPECT_EQ(state().current_page.get(), Pages::Ink);
    EXPECT_EQ(state().current_subpage.get(), SubPage::None);
    EXPECT_FALSE(repeated(0).icon.active.get());
    EXPECT_TRUE(repeated(1).icon.active.get());
    EXPECT_FALSE((*host)->settings_icon.active.get());
}

TEST_F(SideBarIconTest, TheRootIsShownAndDroppingItUnregistersIt) {
    const Rc<WindowAdapter> adapter = (*host)->globals.value()->window_adapter_impl().unwrap();
    EXPECT_EQ(window_adapter_of(*host), adapter.get());
    EXPECT_TRUE(adapter->window().inner().component() == ItemTreeRc(*host));
    testing::TestRenderer& renderer = testing::test_renderer(adapter);
    const int freed = renderer.freed_components;
    host = std::nullopt;
    EXPECT_EQ(renderer.freed_components, freed + 3);
}

} // namespace
} // namespace korva
