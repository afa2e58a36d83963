// Pages as the UI compiler generates them from demo/ui/*.kui, hosted as the main window hosts
// pages (page_hosts.kui), beside the hand-written classes in the hand-written page host: the
// same node arrays and item types, the same geometry, property values, layout constraints,
// class sizes and pixels.
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_rc.h"
#include "core/items/rectangle.h"
#include "core/items/window_item.h"
#include "core/properties/dependency_list.h"
#include "core/text/translations.h"
#include "demo/page_frame.h"
#include "demo/settings_page.h"
#include "demo/shared_globals.h"
#include "demo/spin_box.h"
#include "demo/translation_domain.h"
#include "globals.h"
#include "listing.h"
#include "page_frame.h"
#include "page_hosts.h"
#include "settings_hosts.h"
#include "settings_page.h"
#include "spin_box.h"
#include "support/framed_page.h"
#include "support/page_host.h"
#include "support/same_item_tree.h"
#include "support/scene_frame.h"
#include "support/test_window_adapter.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>

namespace korva {
namespace {

using test_support::Frame;

using test_support::expect_same_tree;
using test_support::FramedPage;

void use_embedded_fonts(WindowAdapter& adapter) {
    register_embedded_fonts(adapter.renderer());
    adapter.downcast<testing::TestWindowAdapter>()->test_renderer().measure_item =
        &testing::measure_in_embedded_fonts;
}

Frame frame_of(const ItemTreeRc& root) {
    Frame drawn(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
    test_support::render_frame(root, drawn);
    return drawn;
}

bool is_constant(const PropertyHandle& handle) {
    return detail::is_constant_head_word(handle.dependencies());
}

// A generated host and the hand-written one, each showing its page.
template <typename GeneratedHost, typename GeneratedInner, typename HandWrittenPage>
class PageComparison : public ::testing::Test {
protected:
    static bool use_test_windows() {
        testing::use_page_area_windows();
        GeneratedInner::on_window_adapter_created = &use_embedded_fonts;
        return true;
    }

    // The page instance, once the hosts' windows have instantiated their trees.
    ItemTreeRc made_page() const {
        settle();
        return ItemTreeRc(*host_inner().page.instance_at(0));
    }
    ItemTreeRc written_page() const {
        settle();
        return (*hand_written)->shown_rc();
    }
    auto& made() const { return **host_inner().page.instance_at(0); }
    HandWrittenPage& written() const { return (*hand_written)->shown(); }

    void settle() const {
        (*host_inner().globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
        (*(*hand_written)->globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
    }
    auto& host_inner() const { return const_cast<GeneratedInner&>(*generated.component()); }
    void expect_same_geometry() const {
        const ItemTreeRc made_rc = made_page();
        const ItemTreeRc written_rc = written_page();
        const std::size_t count = made_rc.vtable()->get_item_tree(made_rc.borrow()).len;
        ASSERT_EQ(count, written_rc.vtable()->get_item_tree(written_rc.borrow()).len);
        for (std::uint32_t node = 0; node < count; ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(made_rc, node).geometry(), ItemRc(written_rc, node).geometry());
        }
    }
    void expect_same_pixels() const {
        settle();
        const Frame made_frame = frame_of(ItemTreeRc(generated.component()));
        const Frame written_frame = frame_of(ItemTreeRc(*hand_written));
        const test_support::PaintedArea painted =
            test_support::painted_area(made_frame, made_frame.at(0, 0));
        EXPECT_GT(painted.count, 1000u);
        EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
    }

    bool windows_ready = use_test_windows();
    std::optional<testing::PageHostRc<HandWrittenPage>> hand_written =
        testing::make_page_host<HandWrittenPage>();
    GeneratedHost generated = GeneratedHost::create().unwrap();
};

using generated::FramedPageHostPage;
using FramedPageTest =
    PageComparison<generated::FramedPageHost, generated::FramedPageHostInner, FramedPage>;

TEST(GeneratedPageSizeTest, TheClassesAreNoLargerThanTheHandWrittenOnes) {
    EXPECT_EQ(sizeof(generated::PageFrame), sizeof(PageFrame));
    EXPECT_EQ(sizeof(FramedPageHostPage), sizeof(FramedPage));
}

TEST_F(FramedPageTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<FramedPageHostPage, FramedPage>();
    expect_same_tree<generated::FramedPageHostInner, testing::PageHost<FramedPage>>();
}

TEST_F(FramedPageTest, EveryItemHasTheHandWrittenGeometry) {
    expect_same_geometry();
    EXPECT_EQ(ItemRc(made_page(), PageFrame::CONTENT).geometry(),
              (LogicalRect{{0, 45}, {432, 227}}));
}

TEST_F(FramedPageTest, ConstantsAreSetAndMarkedConstantAsByHand) {
    const generated::PageFrame& made_frame = made().page;
    const PageFrame& written_frame = written().frame;
    EXPECT_EQ(made_frame.title_text.text.get(), written_frame.title.text.get());
    EXPECT_EQ(made_frame.title_text.color.get(), written_frame.title.color.get());
    EXPECT_EQ(made_frame.title_text.font_size.get(), written_frame.title.font_size.get());
    EXPECT_EQ(made_frame.header.background.get(), written_frame.header.background.get());
    EXPECT_EQ(made_frame.separator.background.get(), written_frame.separator.background.get());
    EXPECT_EQ(made_frame.touch_area.enabled.get(), written_frame.touch_area.enabled.get());
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {made_frame.touch_area.enabled.handle(), written_frame.touch_area.enabled.handle()},
        {made_frame.header.background.handle(), written_frame.header.background.handle()},
        {made_frame.title_text.color.handle(), written_frame.title.color.handle()},
        {made_frame.title_text.font_size.handle(), written_frame.title.font_size.handle()},
        {made_frame.title_text.text.handle(), written_frame.title.text.handle()},
        {made_frame.separator.background.handle(), written_frame.separator.background.handle()},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
}

TEST_F(FramedPageTest, LayoutConstraintsAreTheHandWrittenOnes) {
    const ItemTreeRc made_rc = made_page();
    const ItemTreeRc written_rc = written_page();
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made().page.layout_info(orientation), written().frame.layout_info(orientation));
        EXPECT_EQ(made_rc.vtable()->layout_info(made_rc.borrow(), orientation),
                  written_rc.vtable()->layout_info(written_rc.borrow(), orientation));
    }
}

TEST_F(FramedPageTest, TheFramesAreTheHandWrittenPixels) {
    expect_same_pixels();
}

using generated::SettingsPageHostPage;
using SettingsPageTest =
    PageComparison<generated::SettingsPageHost, generated::SettingsPageHostInner, SettingsPage>;

TEST(GeneratedSettingsPageSizeTest, TheClassesAreNoLargerThanTheHandWrittenOnes) {
    EXPECT_EQ(sizeof(SettingsPageHostPage), sizeof(SettingsPage));
    EXPECT_EQ(sizeof(generated::Switch), sizeof(Switch));
}

TEST_F(SettingsPageTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<SettingsPageHostPage, SettingsPage>();
    expect_same_tree<generated::SettingsPageHostInner, testing::PageHost<SettingsPage>>();
}

TEST_F(SettingsPageTest, EveryItemHasTheHandWrittenGeometry) {
    expect_same_geometry();
    // The list, scrolled: its cards move with it.
    made().list_view.content_y.set(LogicalLength(-40));
    written().list_view.content_y.set(LogicalLength(-40));
    expect_same_geometry();
    EXPECT_EQ(ItemRc(made_page(), SettingsPage::ECO).geometry(),
              (LogicalRect{{12, 12 + 108 + 16 + 74 + 16}, {0.9f * 432 - 24, 74}}));
}

TEST_F(SettingsPageTest, ValuesAndConstantsAreTheHandWrittenOnes) {
    const SettingsPageHostPage& page = made();
    const SettingsPage& hand = written();
    EXPECT_EQ(page.frame.title_text.text.get(), hand.frame.title.text.get());
    EXPECT_EQ(page.quality.label.text.get(), hand.quality.label.text.get());
    EXPECT_EQ(page.quality.value_text.text.get(), hand.quality.value_text.text.get());
    EXPECT_EQ(page.turbo.label.text.get(), hand.turbo.label.text.get());
    EXPECT_EQ(page.eco.label.text.get(), hand.eco.label.text.get());
    EXPECT_EQ(page.list_view.content_width.get(), hand.list_view.content_width.get());
    EXPECT_EQ(page.list_view.content_height.get(), hand.list_view.content_height.get());
    EXPECT_TRUE(page.list_view.interactive.get());
    EXPECT_TRUE(page.list_view.mouse_drag_pan_enabled.get());
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {page.list_view.interactive.handle(), hand.list_view.interactive.handle()},
        {page.list_view.mouse_drag_pan_enabled.handle(),
         hand.list_view.mouse_drag_pan_enabled.handle()},
        {page.list_view.content_height.handle(), hand.list_view.content_height.handle()},
        {page.quality.label.text.handle(), hand.quality.label.text.handle()},
        {page.quality.model.handle(), hand.quality.model.handle()},
        {page.turbo.label.text.handle(), hand.turbo.label.text.handle()},
        {page.eco.label.text.handle(), hand.eco.label.text.handle()},
        {page.eco.checked.handle(), hand.eco.checked.handle()},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
}

TEST_F(SettingsPageTest, LayoutConstraintsAreTheHandWrittenOnes) {
    const ItemTreeRc made_rc = made_page();
    const ItemTreeRc written_rc = written_page();
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made_rc.vtable()->layout_info(made_rc.borrow(), orientation),
                  written_rc.vtable()->layout_info(written_rc.borrow(), orientation));
    }
}

TEST_F(SettingsPageTest, TheFramesAreTheHandWrittenPixels) {
    expect_same_pixels();
    made().turbo.checked.set(true);
    written().turbo.checked.set(true);
    made().quality.current_index.set(2);
    written().quality.current_index.set(2);
    expect_same_pixels();
}

// The page area of the main window written in C++, holding the generated page as the
// hand-written page switcher holds its pages.
struct GeneratedSettingsPageHolder {
    ItemTreeWeak self_weak;
    std::optional<Rc<generated::SharedGlobals>> globals;
    Rectangle page_area;
    Conditional<generated::SettingsPage> page;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 page area
        ItemTreeNode::dynamic_node(0, 0),    // 1 the page
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(GeneratedSettingsPageHolder, page_area)};
    }
    auto dynamic_nodes() { return std::tie(page); }

    static Rc<generated::SharedGlobals> make_globals(ItemTreeWeak root) {
        return generated::SharedGlobals::make(std::move(root));
    }
    void window_adapter_created(WindowAdapter& adapter) { use_embedded_fonts(adapter); }
    void init(const VRc<ItemTreeVTable, GeneratedSettingsPageHolder>&) {
        page_area.background.set(testing::PAGE_AREA_BACKGROUND);
        page.model.set(true);
    }
    LogicalRect item_geometry(std::uint32_t node) const {
        return node == 0 ? LogicalRect{{0, 0},
                                       {static_cast<float>(testing::PAGE_AREA_SIZE.width),
                                        static_cast<float>(testing::PAGE_AREA_SIZE.height)}}
                         : LogicalRect{};
    }
};

// The page class a holder written in C++ shows is the flattened page, and the hand-written one.
TEST(GeneratedSettingsPageHolderTest, TheHeldPageIsTheHandWrittenOne) {
    expect_same_tree<generated::SettingsPage, SettingsPage>();
    EXPECT_EQ(sizeof(generated::SettingsPage), sizeof(SettingsPage));
    testing::use_page_area_windows();
    const VRc<ItemTreeVTable, GeneratedSettingsPageHolder> made =
        new_root_component<GeneratedSettingsPageHolder>().unwrap();
    const testing::PageHostRc<SettingsPage> written = testing::make_page_host<SettingsPage>();
    for (WindowAdapter* adapter :
         {made->globals.value()->window_adapter_impl().unwrap().get(),
          written->globals.value()->window_adapter_impl().unwrap().get()}) {
        adapter->window().inner().ensure_tree_instantiated();
    }
    const ItemTreeRc made_page(*made->page.instance_at(0));
    const ItemTreeRc written_page = written->shown_rc();
    const std::size_t count = made_page.vtable()->get_item_tree(made_page.borrow()).len;
    ASSERT_EQ(count, written_page.vtable()->get_item_tree(written_page.borrow()).len);
    for (std::uint32_t node = 0; node < count; ++node) {
        SCOPED_TRACE(node);
        EXPECT_EQ(ItemRc(made_page, node).geometry(), ItemRc(written_page, node).geometry());
    }
    EXPECT_EQ(ItemRc(made_page, 0).geometry().size, (LogicalSize{432, 272}));
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made_page.vtable()->layout_info(made_page.borrow(), orientation),
                  written_page.vtable()->layout_info(written_page.borrow(), orientation));
    }
    const Frame made_frame = frame_of(ItemTreeRc(made));
    const Frame written_frame = frame_of(ItemTreeRc(written));
    EXPECT_GT(test_support::painted_area(made_frame, made_frame.at(0, 200)).count, 1000u);
    EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
}

// The labels are looked up under the page's name in the panel's domain when the page is made.
TEST(GeneratedSettingsPageTranslationTest, LabelsPassThroughTheTranslationCall) {
    testing::use_page_area_windows();
    const Translator previous =
        set_translator([](std::string_view text, std::string_view context,
                          std::string_view domain) -> std::optional<SharedString> {
            if (context != "SettingsPage" || domain != TRANSLATION_DOMAIN) {
                return std::nullopt;
            }
            return text == "Eco mode" ? std::optional(SharedString("Sparmodus")) : std::nullopt;
        });
    const generated::SettingsPageHost host = generated::SettingsPageHost::create().unwrap();
    auto& inner = const_cast<generated::SettingsPageHostInner&>(*host.component());
    (*inner.globals)->window_adapter_impl().unwrap()->window().inner().ensure_tree_instantiated();
    set_translator(previous);
    const SettingsPageHostPage& page = **inner.page.instance_at(0);
    EXPECT_EQ(page.eco.label.text.get(), SharedString("Sparmodus"));
    EXPECT_EQ(page.turbo.label.text.get(), SharedString("TURBO mode"));
    EXPECT_EQ(page.frame.title_text.text.get(), SharedString("Settings"));
}

// The hand-written number card, placed as page_hosts.kui places the generated one.
struct HandWrittenSpinBoxHost {
    ItemTreeWeak self_weak;
    std::optional<SharedGlobalsRc> globals;
    WindowItem window;
    SpinBox spin_box;
    Property<std::int32_t> copies{1};

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(3, 2, 0, 1), // 1 card
        ItemTreeNode::item_node(0, 7, 1, 2), // 2 card shadow
        ItemTreeNode::item_node(0, 7, 1, 3), // 3 card face
        ItemTreeNode::item_node(2, 5, 1, 4), // 4 column
        ItemTreeNode::item_node(0, 7, 4, 5), // 5 label
        ItemTreeNode::item_node(0, 7, 4, 6), // 6 value
    };
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(HandWrittenSpinBoxHost, window),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.card.root),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.card.shadow),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.card.face),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.column),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.label),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.value_text),
        };
    }

    static SharedGlobalsRc make_globals(ItemTreeWeak root) { return SharedGlobals::make(root); }
    void window_adapter_created(WindowAdapter& adapter) { use_embedded_fonts(adapter); }

    void init(const VRc<ItemTreeVTable, HandWrittenSpinBoxHost>& self) {
        spin_box.init(map_part(self, &HandWrittenSpinBoxHost::spin_box), 1, 2);
        const ComponentInit<HandWrittenSpinBoxHost> install(self_weak, *this);
        install.set(window.background, Color::from_argb_encoded(0xfff8fafc));
        install.set(spin_box.width, LogicalLength(190));
        install.set(spin_box.label.text, SharedString("Copies"));
        install.bind<&HandWrittenSpinBoxHost::shown_copies>(spin_box.value);
    }
    std::int32_t shown_copies() const { return copies.get(); }

    LogicalRect item_geometry(std::uint32_t node) const {
        switch (node) {
        case 0:
            return {{0, 0}, {window.width.get().get(), window.height.get().get()}};
        case 1:
            return {{12, 57}, {spin_box.width.get().get(), SpinBox::HEIGHT}};
        default:
            return spin_box.item_geometry(node).value_or(LogicalRect{});
        }
    }
};

class SpinBoxTest : public ::testing::Test {
protected:
    static bool use_test_windows() {
        testing::use_page_area_windows();
        generated::SpinBoxHostInner::on_window_adapter_created = &use_embedded_fonts;
        return true;
    }
    void set_copies(std::int32_t copies) const {
        generated.set_copies(copies);
        hand_written->copies.set(copies);
    }
    void expect_same_geometry() const {
        for (std::uint32_t node = 0; node < std::size(HandWrittenSpinBoxHost::item_tree); ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(generated_rc, node).geometry(),
                      ItemRc(hand_written_rc, node).geometry());
        }
    }

    bool windows_ready = use_test_windows();
    VRc<ItemTreeVTable, HandWrittenSpinBoxHost> hand_written =
        new_root_component<HandWrittenSpinBoxHost>().unwrap();
    generated::SpinBoxHost generated = generated::SpinBoxHost::create().unwrap();
    generated::SpinBox& made =
        const_cast<generated::SpinBoxHostInner&>(*generated.component()).spin_box;
    ItemTreeRc generated_rc = ItemTreeRc(generated.component());
    ItemTreeRc hand_written_rc = ItemTreeRc(hand_written);
};

TEST(GeneratedSpinBoxSizeTest, TheClassIsNoLargerThanTheHandWrittenOne) {
    EXPECT_EQ(sizeof(generated::SpinBox), sizeof(SpinBox));
}

TEST_F(SpinBoxTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<generated::SpinBoxHostInner, HandWrittenSpinBoxHost>();
}

TEST_F(SpinBoxTest, EveryItemHasTheHandWrittenGeometry) {
    for (std::int32_t copies : {1, 12, 345}) {
        SCOPED_TRACE(copies);
        set_copies(copies);
        expect_same_geometry();
    }
    // The column is centred in the 90-pixel card, its texts as wide as the card.
    const LogicalRect column = ItemRc(generated_rc, 4).geometry();
    EXPECT_EQ(column.origin.y, (90 - column.size.height) / 2);
    EXPECT_EQ(ItemRc(generated_rc, 6).geometry().size.width, 190);
}

TEST_F(SpinBoxTest, BindingsAndConstantsAreTheHandWrittenOnes) {
    for (std::int32_t copies : {1, 12, -3}) {
        set_copies(copies);
        EXPECT_EQ(made.value_text.text.get(), hand_written->spin_box.value_text.text.get());
    }
    EXPECT_EQ(made.label.text.get(), hand_written->spin_box.label.text.get());
    const SpinBox& written = hand_written->spin_box;
    EXPECT_EQ(made.label.color.get(), written.label.color.get());
    EXPECT_EQ(made.label.font_size.get(), written.label.font_size.get());
    EXPECT_EQ(made.value_text.color.get(), written.value_text.color.get());
    EXPECT_EQ(made.value_text.font_size.get(), written.value_text.font_size.get());
    EXPECT_EQ(made.value_text.horizontal_alignment.get(),
              written.value_text.horizontal_alignment.get());
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {made.card.height.handle(), written.card.height.handle()},
        {made.label.color.handle(), written.label.color.handle()},
        {made.label.horizontal_alignment.handle(), written.label.horizontal_alignment.handle()},
        {made.value_text.font_size.handle(), written.value_text.font_size.handle()},
        {made.value_text.text.handle(), written.value_text.text.handle()},
        {made.value.handle(), written.value.handle()},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
}

TEST_F(SpinBoxTest, LayoutConstraintsAreTheHandWrittenOnes) {
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made.layout_info(orientation), hand_written->spin_box.layout_info(orientation));
    }
}

TEST_F(SpinBoxTest, TheFramesAreTheHandWrittenPixels) {
    for (std::int32_t copies : {1, 99}) {
        SCOPED_TRACE(copies);
        set_copies(copies);
        const Frame made_frame = frame_of(generated_rc);
        const Frame written_frame = frame_of(hand_written_rc);
        const test_support::PaintedArea painted =
            test_support::painted_area(made_frame, made_frame.at(0, 0));
        EXPECT_GT(painted.count, 1000u);
        EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
    }
}

// A layout inside a repeated or conditional element places the instance's own items, from a
// cache of the instance.
TEST(GeneratedDynamicLayoutTest, InstancesLayOutTheirOwnItems) {
    testing::use_page_area_windows();
    const generated::ListingHost host = generated::ListingHost::create().unwrap();
    generated::ListingHostInner& inner =
        const_cast<generated::ListingHostInner&>(*host.component());
    WindowInner& window = (*inner.globals)->window_adapter_impl().unwrap()->window().inner();
    window.ensure_tree_instantiated();
    ASSERT_EQ(inner.rows.instances_vec().size(), 2u);
    for (std::uint32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const ItemTreeRc instance(*inner.rows.instance_at(row));
        const float badge_width = 10 + 10 * static_cast<float>(row);
        EXPECT_EQ(ItemRc(instance, 0).geometry(),
                  (LogicalRect{{0, 4 + 48 * static_cast<float>(row)}, {200, 40}}));
        EXPECT_EQ(ItemRc(instance, 1).geometry(), (LogicalRect{{0, 0}, {badge_width, 40}}));
        const LogicalRect caption = ItemRc(instance, 2).geometry();
        EXPECT_EQ(caption.origin.x, badge_width + 6);
        EXPECT_EQ(caption.size.width, 200 - badge_width - 6);
        const generated::ListingHostRows& shown = **inner.rows.instance_at(row);
        EXPECT_EQ(shown.caption.text.get(), SharedString(row == 0 ? "First" : "Second"));
        EXPECT_EQ(shown.caption.font_family.get(), SharedString("Inter 24pt"));
        EXPECT_EQ(shown.caption.overflow.get(), TextOverflow::Elide);
        EXPECT_EQ(shown.caption.line_height_factor.get(), 1.0f);
        EXPECT_TRUE(detail::is_constant_head_word(shown.caption.overflow.handle().dependencies()));
    }
    EXPECT_FALSE(inner.note.instance_at(0));
    host.set_empty(true);
    window.ensure_tree_instantiated();
    ASSERT_TRUE(inner.note.instance_at(0));
    const ItemTreeRc note(*inner.note.instance_at(0));
    const LogicalRect first = ItemRc(note, 1).geometry();
    const LogicalRect second = ItemRc(note, 2).geometry();
    EXPECT_GT(first.size.height, 0);
    EXPECT_EQ(first.origin.y, 0);
    EXPECT_EQ(second.origin.y, first.size.height + 2);
    EXPECT_EQ(ItemRc(note, 0).geometry().origin.y, 100);
}

// A cell's own minimum, maximum and stretch shape how its layout shares the space.
TEST(GeneratedCellConstraintTest, CellsKeepTheirBoundsAndShares) {
    testing::use_page_area_windows();
    const generated::SplitHost host = generated::SplitHost::create().unwrap();
    const ItemTreeRc root(host.component());
    const auto at = [&root](std::uint32_t node) { return ItemRc(root, node).geometry(); };
    using Inner = generated::SplitHostInner;
    EXPECT_EQ(at(Inner::SIDE), (LogicalRect{{0, 0}, {48, 40}}));
    EXPECT_EQ(at(Inner::AREA), (LogicalRect{{48, 0}, {252, 40}}));
    EXPECT_EQ(at(Inner::WIDE), (LogicalRect{{0, 0}, {200, 40}}));
    EXPECT_EQ(at(Inner::NARROW), (LogicalRect{{200, 0}, {100, 40}}));
}

} // namespace
} // namespace korva
