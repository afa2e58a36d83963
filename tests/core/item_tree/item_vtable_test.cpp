/*
 * Checks how items answer when they are called through their type-erased ItemVTable. Two made-up
 * items, one with no behaviour and one with a full set of methods, show what the table answers on
 * its own and that it passes arguments and results through to a type's methods. The built-in item
 * types are then checked for where their rendering cache lies and, inside a window scene, for
 * bounding area, clipping and layout. Calls through the table follow one path: keep an ItemRc,
 * borrow an ItemRef from it, take the vtable from that reference and hand it back as the first
 * argument.
 */
#include "core/item_tree/item_vtable.h"
#include "core/items/border_rectangle.h"
#include "core/items/box_shadow.h"
#include "core/items/clip.h"
#include "core/items/drag_area.h"
#include "core/items/drop_area.h"
#include "core/items/empty.h"
#include "core/items/flickable.h"
#include "core/items/image_item.h"
#include "core/items/layer.h"
#include "core/items/opacity.h"
#include "core/items/rectangle.h"
#include "core/items/system_tray_icon.h"
#include "core/items/text.h"
#include "core/items/text_input.h"
#include "core/items/touch_area.h"
#include "core/items/transform.h"
#include "core/items/window_item.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace korva {
namespace {

using testing::RecordingRenderer;
using testing::WindowScene;

// An item type that defines none of the behaviour entries.
struct Bare {
    int value = 0;
    CachedRenderingData cached_rendering_data;
};

// One that defines all of them, each answering something other than the default.
struct Loud {
    CachedRenderingData cached_rendering_data;
    // Starts at 0 while the item sits at index 1 in TableScene, so an init that did not run is
    // noticed.
    std::uint32_t init_index = 0;
    // A count instead of a flag, so that a second call from the same entry would show as well.
    int deinit_calls = 0;

    void init(const ItemRc& self_rc) { init_index = self_rc.index(); }
    void deinit(WindowAdapter&) { ++deinit_calls; }
    // Echoes the cross length as min and makes preferred depend on the orientation, so the result
    // proves that both arguments arrived: Vertical with 7 gives min 7 and preferred 2.
    LayoutInfo layout_info(Orientation orientation, LogicalLength cross, WindowAdapter&,
                           const ItemRc&) const {
        return LayoutInfo{.min = cross.get(),
                          .preferred = orientation == Orientation::Vertical ? 2.0f : 1.0f};
    }
    // Writes through the cursor reference, so a table that passed on a copy would leave the
    // caller's cursor unchanged.
    InputEventFilterResult input_event_filter_before_children(const MouseEvent&, WindowAdapter&,
                                                              const ItemRc&, MouseCursor& cursor) {
        cursor.kind = MouseCursorKind::Pointer;
        return InputEventFilterResult::delay_forwarding(100);
    }
    InputEventResult input_event(const MouseEvent&, WindowAdapter&, const ItemRc&, MouseCursor&) {
        return InputEventResult::GrabMouse;
    }
    FocusEventResult focus_event(const FocusEvent&, WindowAdapter&, const ItemRc&) {
        return FocusEventResult::FocusAccepted;
    }
    // Accepts "c" where key_event accepts "k"; with the same key in both, a table with the two
    // entries swapped would still pass.
    KeyEventResult capture_key_event(const KeyEvent& event, WindowAdapter&, const ItemRc&) {
        return event.text == "c" ? KeyEventResult::EventAccepted : KeyEventResult::EventIgnored;
    }
    KeyEventResult key_event(const KeyEvent& event, WindowAdapter&, const ItemRc&) {
        return event.text == "k" ? KeyEventResult::EventAccepted : KeyEventResult::EventIgnored;
    }
    // Makes exactly one call on the renderer, which a recording renderer can then show, and
    // returns something other than the default so that the result is traceable too.
    RenderingResult render(ItemRendererRef renderer, const ItemRc&, LogicalSize) const {
        renderer.vtable()->save_state(renderer);
        return RenderingResult::ContinueRenderingWithoutChildren;
    }
    // Inflating by 1 and 2 moves each side outwards, so the size grows by twice as much: origin
    // (3, 4) with size 5 x 6 becomes origin (2, 2) with size 7 x 10.
    LogicalRect bounding_rect(WindowAdapter&, const ItemRc&, LogicalRect geometry) const {
        return geometry.inflate(1, 2);
    }
    bool clips_children() const { return true; }
};

// A component of one Bare and one Loud item.
struct TableScene {
    ItemTreeWeak self_weak;
    Bare bare;
    Loud loud;

    // The numbers are child count, first child, parent and place in item_array(): the root has one
    // child at node 1, and that node has none and uses the second array entry.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    // The order has to match the last number of the nodes above, or index 1 would lead to the
    // wrong item.
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(TableScene, bare), KORVA_ITEM(TableScene, loud)};
    }
};

class ItemVTableTest : public ::testing::Test {
protected:
    ItemRc at(std::uint32_t index) const { return ItemRc(scene, index); }

    Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
    // Creating the component also runs the init of its items, so init_index is already set when a
    // test body starts.
    VRc<ItemTreeVTable, TableScene> scene = make_root_component<TableScene>();
    MouseCursor cursor;
    const MouseEvent press = MouseEvent::pressed({1, 1}, PointerEventButton::Left, 0, true);
};

// Bare has no methods to call, so the answers below come from the table itself.
TEST_F(ItemVTableTest, ItemsWithoutBehaviourAnswerTheDefaults) {
    const ItemRc item = at(0);
    const ItemRef bare = item.borrow();
    const ItemVTable& table = *bare.vtable();

    // Without limits of its own an item may be anything from 0 to the largest float, and it takes
    // a share of spare space through a stretch of 1.
    const LayoutInfo expected_layout{.max = 3.4028235e38f,
                                     .max_percent = 100,
                                     .min = 0,
                                     .min_percent = 0,
                                     .preferred = 0,
                                     .stretch = 1};
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(table.layout_info(bare, orientation, LogicalLength(-1), *adapter, item),
                  expected_layout);
    }
    EXPECT_EQ(table.input_event_filter_before_children(bare, press, *adapter, item, cursor),
              InputEventFilterResult::ForwardAndIgnore);
    EXPECT_EQ(table.input_event(bare, press, *adapter, item, cursor),
              InputEventResult::EventIgnored);
    const FocusEvent focus = FocusEvent::focus_in(FocusReason::TabNavigation);
    EXPECT_EQ(table.focus_event(bare, focus, *adapter, item), FocusEventResult::FocusIgnored);
    const KeyEvent key{.text = SharedString("k")};
    EXPECT_EQ(table.capture_key_event(bare, key, *adapter, item), KeyEventResult::EventIgnored);
    EXPECT_EQ(table.key_event(bare, key, *adapter, item), KeyEventResult::EventIgnored);

    // The default render leaves the renderer untouched but still lets the children be drawn, which
    // an item without looks of its own needs.
    RecordingRenderer renderer;
    EXPECT_EQ(table.render(bare, renderer.as_ref(), item, {10, 10}),
              RenderingResult::ContinueRenderingChildren);
    EXPECT_TRUE(renderer.calls.empty());
    // The default bounding area is the geometry the caller passes in, handed back unchanged.
    const LogicalRect geometry{{3, 4}, {5, 6}};
    EXPECT_EQ(table.bounding_rect(bare, *adapter, item, geometry), geometry);
    EXPECT_FALSE(table.clips_children(bare));
    // Checked at the end so that it covers both the filter and the input_event call, which were
    // given this cursor.
    EXPECT_EQ(cursor, MouseCursor{});
}

TEST_F(ItemVTableTest, EntriesReachTheItemsOwnAnswers) {
    const ItemRc item = at(1);
    const ItemRef loud = item.borrow();
    const ItemVTable& table = *loud.vtable();

    // The test has not called init; the value 1 comes from the creation of the scene and is this
    // item's own index.
    EXPECT_EQ(scene->loud.init_index, 1u);
    // Called by hand and counted while the scene is still alive, so nothing done at teardown can
    // add to the number.
    table.deinit(loud, *adapter);
    EXPECT_EQ(scene->loud.deinit_calls, 1);
    const LayoutInfo vertical =
        table.layout_info(loud, Orientation::Vertical, LogicalLength(7), *adapter, item);
    EXPECT_EQ(vertical.preferred, 2);
    EXPECT_EQ(vertical.min, 7);
    EXPECT_EQ(table.input_event_filter_before_children(loud, press, *adapter, item, cursor),
              InputEventFilterResult::delay_forwarding(100));
    EXPECT_EQ(cursor.kind, MouseCursorKind::Pointer);
    EXPECT_EQ(table.input_event(loud, press, *adapter, item, cursor), InputEventResult::GrabMouse);
    EXPECT_EQ(
        table.focus_event(loud, FocusEvent::focus_out(FocusReason::Programmatic), *adapter, item),
        FocusEventResult::FocusAccepted);
    EXPECT_EQ(table.capture_key_event(loud, KeyEvent{.text = SharedString("c")}, *adapter, item),
              KeyEventResult::EventAccepted);
    // The capture entry has just accepted this key, so being ignored here proves that the two key
    // entries lead to different methods.
    EXPECT_EQ(table.key_event(loud, KeyEvent{.text = SharedString("c")}, *adapter, item),
              KeyEventResult::EventIgnored);
    EXPECT_EQ(table.key_event(loud, KeyEvent{.text = SharedString("k")}, *adapter, item),
              KeyEventResult::EventAccepted);
    RecordingRenderer renderer;
    EXPECT_EQ(table.render(loud, renderer.as_ref(), item, {}),
              RenderingResult::ContinueRenderingWithoutChildren);
    EXPECT_EQ(renderer.calls, std::vector<std::string>{"save_state"});
    EXPECT_EQ(table.bounding_rect(loud, *adapter, item, LogicalRect{{3, 4}, {5, 6}}),
              (LogicalRect{{2, 2}, {7, 10}}));
    EXPECT_TRUE(table.clips_children(loud));
}

// Compares addresses, not contents: a freshly made cache might well equal another one, but the
// reference obtained from the type-erased item must be the very field of this object.
template <typename T>
void expect_cache_slot_reached() {
    // offsetof is only guaranteed for standard-layout types, so an item that gains a virtual
    // function or mixes public and private fields has to fail here, at compile time.
    static_assert(std::is_standard_layout_v<T>, "components list their items with offsetof");
    const T item;
    EXPECT_EQ(&cached_rendering_data(ItemRef::of(item)), &item.cached_rendering_data);
}

TEST(ItemVTable, EveryItemTypeFindsItsRenderingCache) {
    expect_cache_slot_reached<Empty>();
    expect_cache_slot_reached<Rectangle>();
    expect_cache_slot_reached<BasicBorderRectangle>();
    expect_cache_slot_reached<BorderRectangle>();
    expect_cache_slot_reached<Clip>();
    expect_cache_slot_reached<ImageItem>();
    expect_cache_slot_reached<SimpleText>();
    expect_cache_slot_reached<ComplexText>();
    expect_cache_slot_reached<WindowItem>();
    expect_cache_slot_reached<TouchArea>();
    expect_cache_slot_reached<Flickable>();
    expect_cache_slot_reached<BoxShadow>();
    expect_cache_slot_reached<DragArea>();
    expect_cache_slot_reached<DropArea>();
    expect_cache_slot_reached<Layer>();
    expect_cache_slot_reached<Opacity>();
    expect_cache_slot_reached<SystemTrayIcon>();
    expect_cache_slot_reached<TextInput>();
    expect_cache_slot_reached<Transform>();
}

// The cache slot sits where the records declare it, not always last.
static_assert(offsetof(Clip, border_width) < offsetof(Clip, cached_rendering_data) &&
              offsetof(Clip, cached_rendering_data) < offsetof(Clip, clip) &&
              offsetof(Clip, clip) < offsetof(Clip, is_visibility_clip));
// Here too fields follow the cache, so its place cannot be worked out from the size of the type.
static_assert(offsetof(TouchArea, scroll_event) < offsetof(TouchArea, cached_rendering_data) &&
              offsetof(TouchArea, cached_rendering_data) < offsetof(TouchArea, grabbed));
static_assert(offsetof(Flickable, data) < offsetof(Flickable, cached_rendering_data));

class BuiltInAnswersTest : public ::testing::Test {
protected:
    BuiltInAnswersTest() {
        // Entries are in item index order, the same numbers that at(), bounding() and clips()
        // take; moving one line shifts the meaning of the indices in the tests below.
        scene->geometry = {{
            {{0, 0}, {480, 272}},  // window
            {{10, 20}, {100, 50}}, // clip
            {{1, 2}, {3, 4}},      // transform
            {{5, 6}, {7, 8}},      // visibility clip
            {{2, 3}, {80, 40}},    // flickable
            {{4, 4}, {4, 4}},      // rotated
            {{-9, -9}, {54, 54}},  // touch area
            {{0, -30}, {80, 90}},  // content
            {{0, 10}, {80, 20}},   // row
        }};
    }

    ItemRc at(std::uint32_t index) const { return ItemRc(scene, index); }
    // Passes the item's own geometry, as set in the constructor, so a result can be compared
    // directly with at(index).geometry().
    LogicalRect bounding(std::uint32_t index) {
        const ItemRc item = at(index);
        const ItemRef self = item.borrow();
        return self.vtable()->bounding_rect(self, *adapter, item, item.geometry());
    }
    bool clips(std::uint32_t index) const {
        // The temporary ItemRc is gone after this line; the reference stays usable because the
        // fixture's scene still owns the item.
        const ItemRef self = at(index).borrow();
        return self.vtable()->clips_children(self);
    }

    Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
    testing::WindowSceneRc scene = make_root_component<WindowScene>();
};

TEST_F(BuiltInAnswersTest, ItemsThatPaintNothingHaveNoBoundingArea) {
    // The origin is kept and just the size drops to zero, so the touch area of 54 x 54 at (-9, -9)
    // gives an empty rectangle at (-9, -9).
    EXPECT_EQ(bounding(7), (LogicalRect{{0, -30}, {0, 0}})); // Empty
    EXPECT_EQ(bounding(6), (LogicalRect{{-9, -9}, {0, 0}})); // TouchArea
    EXPECT_TRUE(bounding(6).is_empty());
    for (std::uint32_t painting : {0u, 1u, 2u, 4u, 8u}) {
        SCOPED_TRACE(painting);
        EXPECT_EQ(bounding(painting), at(painting).geometry());
    }
}

TEST_F(BuiltInAnswersTest, ClipsFollowTheirPropertyAndFlickablesAlwaysClip) {
    // The same item is asked before and after the property changes, which shows that the answer is
    // read from the property at each call.
    EXPECT_FALSE(clips(1));
    scene->clip.clip.set(true);
    EXPECT_TRUE(clips(1));
    EXPECT_TRUE(clips(4));
    for (std::uint32_t other : {0u, 2u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(clips(other));
    }
}

// A window differs from the defaults in its stretch of 0, while max and max_percent stay as they
// are for an item without a layout of its own. The row rectangle is the counterpart with stretch
// 1.
TEST_F(BuiltInAnswersTest, WindowItemTakesNoStretchAndRectanglesKeepTheDefaults) {
    const ItemRc window = at(0);
    const ItemRef self = window.borrow();
    const LayoutInfo info = self.vtable()->layout_info(self, Orientation::Horizontal,
                                                       LogicalLength(-1), *adapter, window);
    EXPECT_EQ(info.stretch, 0);
    EXPECT_EQ(info.max, 3.4028235e38f);
    EXPECT_EQ(info.max_percent, 100);
    const ItemRc row = at(8);
    const ItemRef row_self = row.borrow();
    EXPECT_EQ(row_self.vtable()
                  ->layout_info(row_self, Orientation::Vertical, LogicalLength(-1), *adapter, row)
                  .stretch,
              1);
}

} // namespace
} // namespace korva
