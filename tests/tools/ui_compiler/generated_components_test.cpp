// The side-bar icon, the shadow box and the push button as the UI compiler generates them from
// demo/ui/*.kui, shown by a generated root (gallery.kui) beside a hand-written host that shows
// the hand-written classes in the same places: the same node arrays and item types, the same
// geometry and property values, the same behaviour and the same pixels. The switch, which the
// panel now takes from its description only, stands in the hand-written host as generated.
#include "blinker.h"
#include "core/base/vrc.h"
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/item_rc.h"
#include "core/items/window_item.h"
#include "core/platform/korva_context.h"
#include "core/properties/change_tracker.h"
#include "core/properties/dependency_list.h"
#include "counter.h"
#include "demo/assets/embedded_fonts.h"
#include "demo/assets/embedded_images.h"
#include "demo/push_button.h"
#include "demo/shadow_box.h"
#include "demo/side_bar_icon.h"
#include "demo/ui/globals.h"
#include "gallery.h"
#include "icon_column.h"
#include "push_button.h"
#include "shadow_box.h"
#include "side_bar_icon.h"
#include "support/page_host.h"
#include "support/scene_frame.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"
#include "switch.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace korva {
namespace {

using test_support::Frame;

// Texts are measured and drawn in the panel's embedded fonts, in both hosts.
void use_embedded_fonts(WindowAdapter& adapter) {
    // Registering the fonts serves the drawing, the hook below the measuring. Both are needed: a
    // text measured in one font and drawn in another would not fit the place the layout gave it.
    register_embedded_fonts(adapter.renderer());
    // The downcast holds for windows of the test platform only, which is why the tests ask for
    // those before they create a host.
    adapter.downcast<testing::TestWindowAdapter>()->test_renderer().measure_item =
        &testing::measure_in_embedded_fonts;
}

// The hand-written classes, placed as gallery.kui places the generated ones.
struct HandWrittenGallery {
    ItemTreeWeak self_weak;
    std::optional<Rc<described::SharedGlobals>> globals;
    WindowItem window;
    SideBarIcon settings;
    // The generated class on this side too, so comparisons of the switch show what the two hosts
    // make of it and not a difference between two classes.
    generated::Switch switch_card;
    PushButton button;
    // These two belong to the host and feed the bindings installed in init. The tests set them
    // whenever they call set_dark_mode and set_button_icon on the generated gallery.
    Property<bool> dark_mode;
    Property<Image> button_icon;

    // Eighteen nodes but seventeen items: the dynamic node 16 has a place in the tree and none in
    // item_array, so node 17 holds item index 16. The children of one item are neighbours: the
    // button has 4 from node 14 on, so 14 to 17. A leaf names 18, the length of the array.
    // dynamic_node takes the place in dynamic_nodes and the parent node, here 0 and 3.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0),    // 0 window
        ItemTreeNode::item_node(2, 4, 0, 1),    // 1 settings icon
        ItemTreeNode::item_node(4, 6, 0, 2),    // 2 switch card
        ItemTreeNode::item_node(4, 14, 0, 3),   // 3 push button
        ItemTreeNode::item_node(0, 18, 1, 4),   // 4 icon picture
        ItemTreeNode::item_node(0, 18, 1, 5),   // 5 icon touch area
        ItemTreeNode::item_node(0, 18, 2, 6),   // 6 card shadow
        ItemTreeNode::item_node(0, 18, 2, 7),   // 7 card face
        ItemTreeNode::item_node(0, 18, 2, 8),   // 8 label
        ItemTreeNode::item_node(2, 10, 2, 9),   // 9 frame
        ItemTreeNode::item_node(1, 12, 9, 10),  // 10 clip
        ItemTreeNode::item_node(0, 18, 9, 11),  // 11 switch touch area
        ItemTreeNode::item_node(1, 13, 10, 12), // 12 face
        ItemTreeNode::item_node(0, 18, 12, 13), // 13 check mark
        ItemTreeNode::item_node(0, 18, 3, 14),  // 14 button picture
        ItemTreeNode::item_node(0, 18, 3, 15),  // 15 caption
        ItemTreeNode::dynamic_node(0, 3),       // 16 button icon
        ItemTreeNode::item_node(0, 18, 3, 16),  // 17 button touch area
    };
    // In the order of the nodes, with the dynamic one skipped. The last argument of an item_node
    // is an index into this array.
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(HandWrittenGallery, window),
            KORVA_ITEM(HandWrittenGallery, settings.root),
            KORVA_ITEM(HandWrittenGallery, switch_card.card.root),
            KORVA_ITEM(HandWrittenGallery, button.root),
            KORVA_ITEM(HandWrittenGallery, settings.image),
            KORVA_ITEM(HandWrittenGallery, settings.touch_area),
            KORVA_ITEM(HandWrittenGallery, switch_card.card.shadow),
            KORVA_ITEM(HandWrittenGallery, switch_card.card.face),
            KORVA_ITEM(HandWrittenGallery, switch_card.label),
            KORVA_ITEM(HandWrittenGallery, switch_card.frame),
            KORVA_ITEM(HandWrittenGallery, switch_card.clip),
            KORVA_ITEM(HandWrittenGallery, switch_card.touch_area),
            KORVA_ITEM(HandWrittenGallery, switch_card.face),
            KORVA_ITEM(HandWrittenGallery, switch_card.check),
            KORVA_ITEM(HandWrittenGallery, button.background),
            KORVA_ITEM(HandWrittenGallery, button.caption),
            KORVA_ITEM(HandWrittenGallery, button.touch_area),
        };
    }
    // A tuple of references, in which the first argument of dynamic_node is the position. The icon
    // of the button is the one entry, at 0.
    auto dynamic_nodes() { return std::tie(button.icon_instance); }

    static Rc<described::SharedGlobals> make_globals(ItemTreeWeak root) {
        return described::SharedGlobals::make(root);
    }
    void window_adapter_created(WindowAdapter& adapter) { use_embedded_fonts(adapter); }

    void init(const VRc<ItemTreeVTable, HandWrittenGallery>& self) {
        // Each class is given the node of its root and that of its first child: 1 and 4, 2 and 6,
        // 3 and 14. They have to match item_tree, since the classes answer for their nodes in
        // item_geometry by these numbers.
        settings.init(map_part(self, &HandWrittenGallery::settings), *globals, 1, 4);
        switch_card.init(map_part(self, &HandWrittenGallery::switch_card), 2, 6);
        button.init(map_part(self, &HandWrittenGallery::button), 3, 14);
        const ComponentInit<HandWrittenGallery> install(self_weak, *this);
        // Bound and not set, so that the icon follows dark_mode when a test changes it later. The
        // same goes for the icon of the button below; what is installed with set has a fixed
        // value.
        install.bind<&HandWrittenGallery::icon_active>(settings.active);
        install.set(settings.image.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_2));
        install.set(switch_card.width, LogicalLength(300));
        install.set(switch_card.label.text, SharedString("Dark mode"));
        install.bind<&HandWrittenGallery::shown_button_icon>(button.icon);
        install.set(button.width, LogicalLength(258));
        install.set(button.text, SharedString("Print"));
        install.set(window.background, Color::from_argb_encoded(0xfff8fafc));
    }
    bool icon_active() const { return dark_mode.get(); }
    Image shown_button_icon() const { return button_icon.get(); }

    // The host places the window and the roots of its three classes, at the positions of the
    // generated gallery. The remaining nodes are children of those classes.
    LogicalRect item_geometry(std::uint32_t node) const {
        switch (node) {
        case 0:
            return {{0, 0}, {window.width.get().get(), window.height.get().get()}};
        case 1:
            return {{6, 224}, SideBarIcon::SIZE};
        case 2:
            return {{60, 20}, {switch_card.width.get().get(), 74}};
        case 3:
            return {{100, 150}, {button.width.get().get(), PushButton::HEIGHT}};
        default:
            // The nested value_or asks the icon first, then the switch, then the button, and ends
            // at an empty rectangle. It works because a class gives no value for a node that is
            // not its own. Arguments are evaluated before the call, so all three are asked each
            // time.
            return settings.item_geometry(node).value_or(switch_card.item_geometry(node).value_or(
                button.item_geometry(node).value_or(LogicalRect{})));
        }
    }
};

using generated::GalleryInner;

class GeneratedComponentsTest : public ::testing::Test {
protected:
    // Before the hosts: their windows come from the test platform, with the embedded fonts.
    static bool use_test_windows() {
        // The return value lets this run as the initialiser of a member. The hook is static and
        // read while a host is being created, so it has to be set by then.
        testing::use_page_area_windows();
        GalleryInner::on_window_adapter_created = &use_embedded_fonts;
        return true;
    }

    static Frame frame_of(const ItemTreeRc& root) {
        Frame drawn(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
        test_support::render_frame(root, drawn);
        return drawn;
    }
    // Instantiates what the conditions ask for, in both hosts' windows.
    void settle() const {
        (*inner.globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
        (*hand_written->globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
    }
    void expect_same_geometry() const {
        // The node numbers of the generated tree are used for both, which relies on the trees
        // having the same length. That is asserted at compile time in the test of the node arrays.
        for (std::uint32_t node = 0; node < node_count(generated_rc); ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(generated_rc, node).geometry(),
                      ItemRc(hand_written_rc, node).geometry());
        }
    }
    static std::size_t node_count(const ItemTreeRc& root) {
        return root.vtable()->get_item_tree(root.borrow()).len;
    }

    // The declaration order is the order of initialisation: windows and fonts, then the two hosts,
    // then what refers to them. Moved down, this member would set up the windows too late for the
    // hosts.
    bool windows_ready = use_test_windows();
    VRc<ItemTreeVTable, HandWrittenGallery> hand_written =
        new_root_component<HandWrittenGallery>().unwrap();
    generated::Gallery generated = generated::Gallery::create().unwrap();
    // The tests write properties and call handlers, for which the const access of the public class
    // does not do. The reference lives as long as `generated`, which owns the component.
    GalleryInner& inner = const_cast<GalleryInner&>(*generated.component());
    ItemTreeRc generated_rc = ItemTreeRc(generated.component());
    ItemTreeRc hand_written_rc = ItemTreeRc(hand_written);
};

// No extra field, pointer or allocation: the generated classes take the room of the
// hand-written ones (the hand-written icon also keeps the globals it does not use).
TEST(GeneratedComponentSizeTest, TheClassesAreNoLargerThanTheHandWrittenOnes) {
    EXPECT_EQ(sizeof(generated::ShadowBox), sizeof(ShadowBox));
    EXPECT_EQ(sizeof(generated::PushButton), sizeof(PushButton));
    EXPECT_EQ(sizeof(generated::PushButtonIconImage), sizeof(PushButtonIcon));
    // Adds to the generated side the one field it lacks. sizeof on a member needs no object, so
    // nothing is created for it.
    EXPECT_EQ(sizeof(generated::SideBarIcon) + sizeof(SideBarIcon::globals), sizeof(SideBarIcon));
}

TEST_F(GeneratedComponentsTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    constexpr auto generated_items = GalleryInner::item_array();
    constexpr auto hand_written_items = HandWrittenGallery::item_array();
    // A difference in length stops the build, which also keeps the loops below within both arrays.
    static_assert(generated_items.size() == hand_written_items.size());
    static_assert(std::size(GalleryInner::item_tree) == std::size(HandWrittenGallery::item_tree));
    for (std::size_t i = 0; i < generated_items.size(); ++i) {
        SCOPED_TRACE(i);
        // The vtable stands for the type of an item, so equal pointers in equal places mean the
        // same sequence of item types.
        EXPECT_EQ(generated_items[i].vtable, hand_written_items[i].vtable);
    }
    for (std::size_t i = 0; i < std::size(GalleryInner::item_tree); ++i) {
        SCOPED_TRACE(i);
        const ItemTreeNode& made = GalleryInner::item_tree[i];
        const ItemTreeNode& written = HandWrittenGallery::item_tree[i];
        // The kind has to agree before the fields are read, as an item and a dynamic node carry
        // different ones. For an item the four numbers describe its links, for a dynamic node its
        // place and its parent.
        ASSERT_EQ(made.is_item(), written.is_item());
        if (made.is_item()) {
            EXPECT_EQ(made.item.children_count, written.item.children_count);
            EXPECT_EQ(made.item.children_index, written.item.children_index);
            EXPECT_EQ(made.item.parent_index, written.item.parent_index);
            EXPECT_EQ(made.item.item_array_index, written.item.item_array_index);
        } else {
            EXPECT_EQ(made.dynamic_tree.index, written.dynamic_tree.index);
            EXPECT_EQ(made.dynamic_tree.parent_index, written.dynamic_tree.parent_index);
        }
    }
}

TEST_F(GeneratedComponentsTest, EveryItemHasTheHandWrittenGeometry) {
    // Before the first comparison, so that both trees hold the instances their conditions ask for.
    settle();
    for (bool checked : {false, true}) {
        // Both switches change together; the geometry has to agree in either position, not just in
        // the one they start with.
        inner.switch_card.checked.set(checked);
        hand_written->switch_card.checked.set(checked);
        expect_same_geometry();
    }
    // The card has the width its user gives the switch, the frame sits at its right end.
    EXPECT_EQ(ItemRc(generated_rc, GalleryInner::SWITCH_CARD).geometry().size,
              (LogicalSize{300, 74}));
    // 300 - 48 - 13 = 239, measured from the card and not from the window, in which the card
    // itself starts at 60.
    EXPECT_EQ(ItemRc(generated_rc, 9).geometry().origin.x, 300 - 48 - 13);
}

TEST_F(GeneratedComponentsTest, BindingsFollowWhatTheyRead) {
    const generated::SideBarIcon& icon = inner.settings;
    EXPECT_EQ(icon.root.background.get(), hand_written->settings.root.background.get());
    // Checked before the change, so that the active colour further down is known to come from the
    // binding and not from the start value.
    EXPECT_EQ(icon.image.colorize.get(), Brush(SideBarIcon::INACTIVE_COLORIZE));
    // The generated side is driven through its public setter, the hand-written one through its
    // property. Nothing else is called: the values read next have to follow by themselves.
    generated.set_dark_mode(true);
    hand_written->dark_mode.set(true);
    EXPECT_TRUE(icon.active.get());
    EXPECT_EQ(icon.root.background.get(), hand_written->settings.root.background.get());
    EXPECT_EQ(icon.image.colorize.get(), Brush(SideBarIcon::ACTIVE_COLORIZE));
    EXPECT_EQ(inner.switch_card.label.text.get(), SharedString("Dark mode"));
    // The clip works against `checked`: it is on while the switch is off, and goes off once the
    // switch is set.
    EXPECT_TRUE(inner.switch_card.clip.clip.get());
    inner.switch_card.checked.set(true);
    EXPECT_FALSE(inner.switch_card.clip.clip.get());
}

TEST_F(GeneratedComponentsTest, HandlersFire) {
    int clicks = 0;
    // The handler holds a reference to a local variable, so it must not be called once the test
    // body has ended.
    inner.settings.clicked.set_handler([&clicks](const std::tuple<>&) { ++clicks; });
    // The tap goes to the touch area inside the icon, and its handler has to pass it on to the
    // callback of the icon itself.
    inner.settings.touch_area.clicked.call(std::tuple<>());
    EXPECT_EQ(clicks, 1);
    // Two taps, because one would not tell a toggle from a handler that just sets true: the second
    // must bring the switch back to false.
    inner.switch_card.touch_area.clicked.call(std::tuple<>());
    EXPECT_TRUE(inner.switch_card.checked.get());
    inner.switch_card.touch_area.clicked.call(std::tuple<>());
    EXPECT_FALSE(inner.switch_card.checked.get());
}

TEST_F(GeneratedComponentsTest, ConstantsAreSetAndMarkedConstantAsByHand) {
    // Whether a property is constant is kept in the head word of its dependency list, so the flag
    // can be read without evaluating the property.
    const auto is_constant = [](const PropertyHandle& handle) {
        return detail::is_constant_head_word(handle.dependencies());
    };
    // References into both live components, in pairs of the same property. No handle is copied, so
    // the flags are the current ones.
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {inner.settings.root.border_radius.handle(),
         hand_written->settings.root.border_radius.handle()},
        {inner.settings.image.image_fit.handle(), hand_written->settings.image.image_fit.handle()},
        {inner.settings.touch_area.enabled.handle(),
         hand_written->settings.touch_area.enabled.handle()},
        {inner.switch_card.card.height.handle(), hand_written->switch_card.card.height.handle()},
        {inner.switch_card.frame.border_color.handle(),
         hand_written->switch_card.frame.border_color.handle()},
        {inner.switch_card.face.source.handle(), hand_written->switch_card.face.source.handle()},
        {inner.switch_card.card.face.background.handle(),
         hand_written->switch_card.card.face.background.handle()},
        {inner.switch_card.checked.handle(), hand_written->switch_card.checked.handle()},
    };
    for (const auto& pair : pairs) {
        // Agreement is what is asked for. `checked`, which other tests write, is in the list as
        // well and passes as long as the two sides treat it alike.
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
    // Equal flags do not mean equal values, so some of the values set on both sides are compared
    // here as well.
    EXPECT_EQ(inner.switch_card.frame.border_radius.get(),
              hand_written->switch_card.frame.border_radius.get());
    EXPECT_EQ(inner.switch_card.label.font_size.get(),
              hand_written->switch_card.label.font_size.get());
    EXPECT_EQ(inner.switch_card.label.color.get(), hand_written->switch_card.label.color.get());
    EXPECT_EQ(inner.settings.image.image_fit.get(), hand_written->settings.image.image_fit.get());
}

TEST_F(GeneratedComponentsTest, LayoutConstraintsAreTheHandWrittenOnes) {
    // Width and height have constraints of their own, so each class is asked once per orientation.
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(inner.settings.layout_info(orientation),
                  hand_written->settings.layout_info(orientation));
        EXPECT_EQ(inner.switch_card.layout_info(orientation),
                  hand_written->switch_card.layout_info(orientation));
        EXPECT_EQ(inner.button.layout_info(orientation),
                  hand_written->button.layout_info(orientation));
    }
}

TEST_F(GeneratedComponentsTest, TheFramesAreTheHandWrittenPixels) {
    settle();
    // Icon and switch change together, so the two rounds draw the page once with both off and once
    // with both on. The four setters come before the first frame, or the hosts would be drawn in
    // different states.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        generated.set_dark_mode(on);
        inner.switch_card.checked.set(on);
        hand_written->dark_mode.set(on);
        hand_written->switch_card.checked.set(on);
        const Frame made = frame_of(generated_rc);
        const Frame written = frame_of(hand_written_rc);
        const test_support::PaintedArea painted = test_support::painted_area(made, made.at(0, 0));
        // Guards the comparison that follows: two frames in one plain colour would be equal too.
        // The corner pixel is taken as the background, and more than 1000 pixels have to differ
        // from it.
        EXPECT_GT(painted.count, 1000u);
        EXPECT_TRUE(made.pixels == written.pixels);
    }
}

TEST_F(GeneratedComponentsTest, TheButtonIconIsThereWhileItsImageHasASize) {
    settle();
    // The button starts without an image, so its condition is false and the first pass has created
    // nothing.
    EXPECT_FALSE(inner.button.icon_image.instance_at(0));
    const Image icon = Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_0);
    generated.set_button_icon(icon);
    hand_written->button_icon.set(icon);
    // The image is set but the icon does not exist yet; this pass creates it in both hosts.
    settle();
    const auto made = inner.button.icon_image.instance_at(0);
    const auto written = hand_written->button.icon_instance.instance_at(0);
    // Both results are dereferenced from here on, so the test ends here if one of them is empty.
    ASSERT_TRUE(made);
    ASSERT_TRUE(written);
    EXPECT_EQ((*made)->icon_image.source.get(), icon);
    EXPECT_EQ((*made)->icon_image.image_fit.get(), ImageFit::Contain);
    // An instance is an item tree of its own, whose root is node 0. Its geometry is asked for
    // through a handle to that tree and not through the one of the host.
    const ItemTreeRc made_rc(*made);
    const ItemTreeRc written_rc(*written);
    EXPECT_EQ(ItemRc(made_rc, 0).geometry(), ItemRc(written_rc, 0).geometry());
    // parent_node writes its answer into the argument. The two parents lie in different hosts, so
    // it is their node numbers that are compared.
    ItemWeak made_parent;
    ItemWeak written_parent;
    made_rc.vtable()->parent_node(made_rc.borrow(), made_parent);
    written_rc.vtable()->parent_node(written_rc.borrow(), written_parent);
    EXPECT_EQ(made_parent.index(), written_parent.index());
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        // With the icon in place, as it can add to what the button needs.
        EXPECT_EQ(inner.button.layout_info(orientation),
                  hand_written->button.layout_info(orientation));
    }
    // The caption moves over to make room for the icon, in both.
    expect_same_geometry();
    // Node 15 is the caption. Equality of the two sides is checked above; this adds that the
    // caption does not start at the left edge of the button.
    EXPECT_GT(ItemRc(generated_rc, 15).geometry().origin.x, 0);
    EXPECT_TRUE(frame_of(generated_rc).pixels == frame_of(hand_written_rc).pixels);

    // An image without a size turns the condition false again, and the next pass drops the
    // instance. The geometry then has to agree once more, which includes the caption without an
    // icon beside it.
    generated.set_button_icon(Image());
    hand_written->button_icon.set(Image());
    settle();
    EXPECT_FALSE(inner.button.icon_image.instance_at(0));
    expect_same_geometry();
}

TEST_F(GeneratedComponentsTest, TheButtonInvokesClicked) {
    int clicks = 0;
    inner.button.clicked.set_handler([&clicks](const std::tuple<>&) { ++clicks; });
    // The touch area gets the tap and the button reports it as its own `clicked`, once. The
    // handler refers to a local variable and is not called after the test body.
    inner.button.touch_area.clicked.call(std::tuple<>());
    EXPECT_EQ(clicks, 1);
    // The text is given to the button, and its caption has to show it.
    EXPECT_EQ(inner.button.caption.text.get(), SharedString("Print"));
}

// The first example of the language reference, embedded in the gallery: handlers with
// assignments, conditions and callback calls, a text joined from a number.
TEST_F(GeneratedComponentsTest, TheReferenceExampleCountsItsTaps) {
    // A host of its own, created in the test windows that the fixture has set up. The gallery of
    // the fixture takes no part in this test.
    const generated::CounterHost host = generated::CounterHost::create().unwrap();
    generated::Counter& counter =
        const_cast<generated::CounterHostInner&>(*host.component()).counter;
    std::vector<std::int32_t> reached;
    // Collects each call with its count, so the test sees how often the callback came and not just
    // that it did.
    counter.reached.set_handler([&reached](const std::tuple<std::int32_t>& count) {
        reached.push_back(std::get<0>(count));
    });
    EXPECT_EQ(counter.label.text.get(), SharedString("Taps: 0"));
    // A copy taken before the first tap, to be compared with the brush after the last.
    const Brush unreached = counter.root.background.get();
    for (int tap = 0; tap < 12; ++tap) {
        counter.touch.clicked.call(std::tuple<>());
    }
    EXPECT_EQ(counter.count.get(), 12);
    EXPECT_EQ(counter.label.text.get(), SharedString("Taps: 12"));
    // Of twelve taps the tenth alone reports. A handler that tested for 10 or more would give 10,
    // 11 and 12 here.
    EXPECT_EQ(reached, std::vector<std::int32_t>{10});
    EXPECT_NE(counter.root.background.get(), unreached);
    // The size and place the host gives the counter, looked up by the node constant that the
    // compiler writes for it.
    EXPECT_EQ(ItemRc(ItemTreeRc(host.component()), generated::CounterHostInner::COUNTER).geometry(),
              (LogicalRect{{60, 120}, {120, 40}}));
}

// A declared timer runs while its condition holds, at its interval; a change handler runs once
// per change, when the loop drains the trackers.
TEST(GeneratedTimerTest, TimersAndChangeHandlersRunFromTheLoop) {
    testing::use_page_area_windows();
    // Dereferenced at once, so a test platform has to be installed by now.
    test_support::TestPlatformState& platform = *test_support::installed_test_platform();
    // Moves the clock on from where it stands and runs the loop once. With 0 the time stays and
    // the loop still does its work, which is how a change just made takes effect without a timer
    // coming due.
    const auto pass = [&platform](std::uint64_t millis) {
        platform.set_millis(platform.now.as_millis() + millis);
        update_timers_and_animations();
    };
    const generated::BlinkerHost host = generated::BlinkerHost::create().unwrap();
    generated::Blinker& blinker =
        const_cast<generated::BlinkerHostInner&>(*host.component()).blinker;
    EXPECT_FALSE(blinker.blink.timer.running());
    // Longer than the interval of 500, so a timer that ran without its condition would have lit
    // the blinker.
    pass(600);
    EXPECT_FALSE(blinker.lit.get());
    blinker.blinking.set(true);
    // Setting the condition does not start the timer by itself; the loop does, in this pass. The
    // interval is counted from here.
    pass(0);
    EXPECT_TRUE(blinker.blink.timer.running());
    pass(500);
    // One interval is over: the timer has fired once, and the background shows the lit colour.
    EXPECT_TRUE(blinker.lit.get());
    EXPECT_EQ(blinker.root.background.get(), Brush(Color::from_argb_encoded(0xffff0000)));
    pass(500);
    EXPECT_FALSE(blinker.lit.get());
    // Lit and unlit again are two changes, each counted once by the change handler.
    EXPECT_EQ(blinker.changes.get(), 2);
    blinker.blinking.set(false);
    pass(0);
    EXPECT_FALSE(blinker.blink.timer.running());
    // Time for two more intervals. The count stays at 2, so the stopped timer has not fired.
    pass(1000);
    EXPECT_EQ(blinker.changes.get(), 2);
}

// An animated binding moves to each new value along its easing, over its duration.
TEST(GeneratedAnimationTest, AnAnimatedLengthMovesToItsNewValue) {
    testing::use_page_area_windows();
    test_support::TestPlatformState& platform = *test_support::installed_test_platform();
    // As in the timer test: sets the clock forward and runs the loop, so that the animation sees
    // the new time.
    const auto pass = [&platform](std::uint64_t millis) {
        platform.set_millis(platform.now.as_millis() + millis);
        update_timers_and_animations();
    };
    const generated::BlinkerHost host = generated::BlinkerHost::create().unwrap();
    generated::Drawer& drawer = const_cast<generated::BlinkerHostInner&>(*host.component()).drawer;
    pass(0);
    // Read before the change, so that the binding has a value to move away from.
    EXPECT_EQ(drawer.root.border_radius.get(), LogicalLength(0));
    drawer.open.set(true);
    // Already open, but no time has passed since: the length is still at its old value and does
    // not jump to 20.
    EXPECT_EQ(drawer.root.border_radius.get(), LogicalLength(0));
    pass(50);
    // Half of the 100 milliseconds gives half of the 20. The small tolerance leaves room for the
    // rounding of the easing.
    EXPECT_NEAR(drawer.root.border_radius.get().get(), 10, 0.01);
    pass(50);
    EXPECT_EQ(drawer.root.border_radius.get(), LogicalLength(20));
    // Twice the duration in all: the length rests at its target and does not run past it.
    pass(100);
    EXPECT_EQ(drawer.root.border_radius.get(), LogicalLength(20));
}

// The first state whose condition holds gives its values; none, the base bindings.
TEST(GeneratedStateTest, TheCurrentStateGivesItsValues) {
    testing::use_page_area_windows();
    const generated::BlinkerHost host = generated::BlinkerHost::create().unwrap();
    generated::Key& key = const_cast<generated::BlinkerHostInner&>(*host.component()).key;
    // One row is a set of inputs and what it must give. State 0 is none, 1 goes with the press and
    // 2 with the hover. In the third row both inputs are true and 1 wins, as its condition comes
    // first. The last row leads back to the base colour.
    const struct {
        bool pressed;
        bool hover;
        std::int32_t state;
        std::uint32_t background;
    } steps[] = {
        {false, false, 0, 0xffffffff}, {true, false, 1, 0xffcad5e2},  {true, true, 1, 0xffcad5e2},
        {false, true, 2, 0xffeeeeee},  {false, false, 0, 0xffffffff},
    };
    std::int32_t previous = 0;
    for (const auto& step : steps) {
        // Both inputs are set before anything is read, so a state in between is not observed.
        key.touch.pressed.set(step.pressed);
        key.touch.has_hover.set(step.hover);
        EXPECT_EQ(key.root.background.get(), Brush(Color::from_argb_encoded(step.background)));
        const StateInfo info = key.state.get();
        EXPECT_EQ(info.current_state, step.state);
        // previous_state tells of the last real change, so it is checked where the state differs
        // from the row before. From the second to the third row it stays 1 and there is nothing to
        // check; in the fourth it goes from 1 to 2, so 1 is expected.
        if (step.state != previous) {
            EXPECT_EQ(info.previous_state, previous);
        }
        previous = step.state;
    }
}

// A popup opens over its parent item from a handler, and closes from one of its own.
TEST(GeneratedPopupTest, TheMenuOpensAndCloses) {
    testing::use_page_area_windows();
    const generated::BlinkerHost host = generated::BlinkerHost::create().unwrap();
    generated::MenuButton& button =
        const_cast<generated::BlinkerHostInner&>(*host.component()).menu_button;
    WindowInner& window =
        (*host.component()->globals)->window_adapter_impl().unwrap()->window().inner();
    EXPECT_TRUE(window.active_popups().borrow()->empty());
    button.open_area.clicked.call(std::tuple<>());
    // The borrow of the popup list ends with the lambda, before the pick below makes the window
    // change that list. The handle is returned by value and keeps the menu alive after it has
    // closed.
    ItemTreeRc menu = [&window] {
        const auto popups = window.active_popups().borrow();
        EXPECT_EQ(popups->size(), 1u);
        return popups->front().component;
    }();
    EXPECT_TRUE(button.menu_popup.has_value());
    // The menu measures 80 by 60, and the item picked below fills its lower half, from 30 to 60.
    EXPECT_EQ(ItemRc(menu, 0).geometry(), (LogicalRect{{0, 0}, {80, 60}}));
    EXPECT_EQ(ItemRc(menu, 1).geometry(), (LogicalRect{{0, 30}, {80, 30}}));
    // Null if node 1 is no touch area, so it is checked before the call. The access is const,
    // hence the cast to call the handler.
    const auto* pick = ItemRc(menu, 1).borrow().downcast_pin<TouchArea>();
    ASSERT_NE(pick, nullptr);
    const_cast<TouchArea*>(pick)->clicked.call(std::tuple<>());
    EXPECT_EQ(button.chosen.get(), 2);
    // The one call has to do both, store the choice and close. The id kept by the button must be
    // cleared as well, or it would name a popup that is gone.
    EXPECT_TRUE(window.active_popups().borrow()->empty());
    EXPECT_FALSE(button.menu_popup.has_value());
}

// A repeater follows its model: one icon per row, placed by the column's layout, each reading
// its row and index and the globals, which its handler writes and calls.
TEST(GeneratedRepeaterTest, TheIconsFollowTheirModel) {
    testing::use_page_area_windows();
    const generated::ColumnHost host = generated::ColumnHost::create().unwrap();
    generated::IconColumn& column =
        const_cast<generated::ColumnHostInner&>(*host.component()).column;
    WindowInner& window =
        (*host.component()->globals)->window_adapter_impl().unwrap()->window().inner();
    // The repeater creates its instances in this pass; until then there is no icon to look at.
    window.ensure_tree_instantiated();
    ASSERT_EQ(column.icons.instances_vec().size(), 2u);
    // Dereferences without a check, so the row must have been instantiated. The caller gets a
    // counted pointer of its own.
    const auto icon_at = [&column](std::uint32_t row) { return *column.icons.instance_at(row); };
    // The icon of the page shown is lit: its row's binding of `active`, read where the icon
    // reads it (the instance holds no `active` of its own).
    const auto lit = [&icon_at](std::uint32_t row) {
        return icon_at(row)->image.colorize.get() == Brush(Color::from_argb_encoded(0xffffffff));
    };
    for (std::uint32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const ItemTreeRc instance(icon_at(row));
        // The first icon starts at 12, and the next 48 further down: 36 for the icon and 12
        // between two of them, so row 1 is at 60.
        EXPECT_EQ(ItemRc(instance, 0).geometry(),
                  (LogicalRect{{0, 12 + 48 * static_cast<float>(row)}, {36, 36}}));
        // Node 2 reaches 9 beyond the icon on all four sides: 36 + 2 * 9 = 54.
        EXPECT_EQ(ItemRc(instance, 2).geometry(), (LogicalRect{{-9, -9}, {54, 54}}));
        // An instance knows which row it is, which is how a tree with several instances below one
        // node tells them apart.
        EXPECT_EQ(instance.vtable()->subtree_index(instance.borrow()), row);
        ItemWeak parent;
        instance.vtable()->parent_node(instance.borrow(), parent);
        EXPECT_EQ(parent.index(), generated::ColumnHostInner::COLUMN + 0u + 1u);
    }
    EXPECT_EQ(icon_at(0)->image.source.get(),
              Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_0));
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1));

    // The same instance that the icons read and write, so what the test sets here reaches them,
    // and what they set can be read here.
    const Rc<generated::Navigation>& navigation = host.global<generated::Navigation>();
    std::vector<std::int32_t> chosen;
    navigation->page_chosen.set_handler(
        [&chosen](const std::tuple<std::int32_t>& row) { chosen.push_back(std::get<0>(row)); });
    // The handler of row 1 has to do two things with the global: write the page and call
    // page_chosen with it.
    icon_at(1)->touch_area.clicked.call(std::tuple<>());
    EXPECT_EQ(navigation->current_page.get(), 1);
    EXPECT_EQ(chosen, std::vector<std::int32_t>{1});
    // The light moves without a pass of the window, because the instances stay and just their
    // bindings give new values.
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(lit(1));

    // A pure function of the global, called from a binding and by the application.
    const SimpleText& heading = host.component()->heading;
    // Page 1 is still current from the tap. Pages 0 and 1 have names here; 5 and 7 get a text
    // joined from their number.
    EXPECT_EQ(heading.text.get(), SharedString("Ink"));
    navigation->current_page.set(0);
    EXPECT_EQ(heading.text.get(), SharedString("Home"));
    navigation->current_page.set(5);
    EXPECT_EQ(heading.text.get(), SharedString("Page 5"));
    // Called on the class, without an instance: the result depends on the argument alone, not on
    // the current page.
    EXPECT_EQ(generated::Navigation::page_name(7), SharedString("Page 7"));
    // Back to page 1, which the checks after the change of model rely on.
    navigation->current_page.set(1);

    // One row more than before and the pages in reverse, so that the number of icons and what they
    // read must both come from the new model.
    const std::array<generated::PageIcon, 3> rows{
        generated::PageIcon{.page = 2, .icon = {}},
        generated::PageIcon{.page = 1, .icon = {}},
        generated::PageIcon{.page = 0, .icon = {}},
    };
    column.pages.set(ModelRc<generated::PageIcon>::from_array(rows));
    // A new model takes effect on the instances in this pass, which adds the third one.
    window.ensure_tree_instantiated();
    ASSERT_EQ(column.icons.instances_vec().size(), 3u);
    // 12 + 2 * 48 = 108: the added icon is placed by the same layout as the first two.
    EXPECT_EQ(ItemRc(ItemTreeRc(icon_at(2)), 0).geometry().origin.y, 12 + 48 * 2);
    // Row 1 holds page 1, the current one. Row 2 holds page 0 and stays unlit.
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2));
}

} // namespace
} // namespace korva
