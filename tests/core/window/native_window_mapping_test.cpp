/*
 * Maps points of items to the native window before, while and after a popup is shown in it. For an
 * embedded popup the place at which the window shows it is added, while map_to_window stays within
 * the popup's own coordinates. Without a window both kinds of position agree.
 */
#include "core/items/item_geometry.h"
#include "core/window/native_window_mapping.h"
#include "support/test_window_adapter.h"
#include "support/window_scene.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::make_focus_popup;
using testing::make_focus_scene;
using testing::make_test_window_adapter;

TEST(NativeWindowMappingTest, ItemsOfAnEmbeddedPopupAreMovedByThePopupsPlace) {
    const Rc<WindowAdapter> adapter = make_test_window_adapter();
    const testing::FocusSceneRc scene = make_focus_scene(adapter);
    const testing::FocusPopupRc popup = make_focus_popup(scene);
    const ItemRc entry(popup, 1);
    // Not open yet: relative to the popup, as in window coordinates.
    EXPECT_EQ(map_to_native_window(entry, {5, 5}), (LogicalPoint{5, 5}));

    // Opened 5 to the right of and below "first", which is at (10, 10).
    WindowInner& window = adapter->window().inner();
    window.show_popup(popup, BoxedFn<LogicalPosition()>([] {
                          return LogicalPosition{5, 5};
                      }),
                      PopupClosePolicy::CloseOnClick, ItemRc(scene, 1), PopupKind::Ordinary, {});
    EXPECT_EQ(map_to_window(entry, {5, 5}), (LogicalPoint{5, 5}));
    // 10 for "first", 5 for the popup's offset and 5 for the point within the entry make 20 on
    // each axis.
    EXPECT_EQ(map_to_native_window(entry, {5, 5}), (LogicalPoint{20, 20}));
    EXPECT_EQ(map_to_native_window(ItemRc::new_root(popup), {0, 0}), (LogicalPoint{15, 15}));
    // The window's own items are where they are.
    EXPECT_EQ(map_to_native_window(ItemRc(scene, 5), {5, 5}), (LogicalPoint{5, 105}));
    window.close_all_popups();
    // Once closed, the popup has no place in the window any more, so nothing is added.
    EXPECT_EQ(map_to_native_window(entry, {5, 5}), (LogicalPoint{5, 5}));
}

TEST(NativeWindowMappingTest, WithoutAWindowItIsTheWindowPosition) {
    const auto scene = make_root_component<testing::FocusScene>();
    // Item 5 gets its 100 in y from this geometry, so the point at 5 maps to 105.
    scene->geometry[2].set(LogicalRect{{0, 100}, {200, 100}});
    EXPECT_EQ(map_to_native_window(ItemRc(scene, 5), {5, 5}), (LogicalPoint{5, 105}));
}

} // namespace
} // namespace korva
