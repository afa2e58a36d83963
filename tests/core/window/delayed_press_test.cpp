// A press that a flickable holds back over repeated rows, released by its timer after the
// model has moved the rows: the timer fires from the loop's timer processing, where another
// timer may just have removed a row, and the walk to the item below the finger steps between
// the instances by their rows.
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/item_tree/repeater.h"
#include "core/items/empty.h"
#include "core/items/flickable.h"
#include "core/items/touch_area.h"
#include "core/items/window_item.h"
#include "core/models/model_rc.h"
#include "core/models/vec_model.h"
#include "core/platform/korva_context.h"
#include "core/window/shared_window_adapter.h"
#include "core/window/window.h"
#include "support/pointer_scene.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace korva {
namespace {

using Journal = std::vector<std::string>;

// A row of the list: a touch area across the list, 50 high, at its row's place.
struct ListRow {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    RepeatedRow<int> repeated;
    TouchArea touch;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(ListRow, touch)}; }
    LogicalRect item_geometry(std::uint32_t) const {
        return LogicalRect{{0, 50.0f * static_cast<float>(repeated.index.get())}, {200, 50}};
    }
};

//     0 WindowItem window          0, 0, 480 x 272
//       1 Flickable list           0, 0, 200 x 200, onto 200 x 400 of content
//         2 Empty content
//           3 rows (dynamic 0): ListRow
struct RowListScene {
    ItemTreeWeak self_weak;
    std::optional<Rc<SharedWindowAdapter>> globals;
    WindowItem window;
    Flickable list;
    Empty content;
    Repeater<ListRow> rows;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(1, 2, 0, 1), // 1 list
        ItemTreeNode::item_node(1, 3, 1, 2), // 2 content
        ItemTreeNode::dynamic_node(0, 2),    // 3 rows
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(RowListScene, window), KORVA_ITEM(RowListScene, list),
                          KORVA_ITEM(RowListScene, content)};
    }
    auto dynamic_nodes() { return std::tie(rows); }
    LogicalRect item_geometry(std::uint32_t index) const {
        switch (index) {
        case 0:
            return LogicalRect{{0, 0}, {window.width.get().get(), window.height.get().get()}};
        case 1:
            return LogicalRect{{0, 0}, {200, 200}};
        case 2:
            return LogicalRect{{list.content_x.get().get(), list.content_y.get().get()},
                               {200, 400}};
        default:
            return {};
        }
    }
};

class DelayedPressTest : public ::testing::Test {
protected:
    DelayedPressTest() {
        scene->list.interactive.set(true);
        scene->list.mouse_drag_pan_enabled.set(true);
        scene->list.content_width.set(LogicalLength(200));
        scene->list.content_height.set(LogicalLength(400));
        scene->rows.model().set(ModelRc<int>(model));
        scene->globals = Rc<SharedWindowAdapter>::make(ItemTreeWeak(scene.downgrade()));
        (*scene->globals)->attach(adapter);
        static_cast<void>(adapter->window().show());
        at(0);
    }
    ~DelayedPressTest() override { static_cast<void>(adapter->window().hide()); }

    void at(std::uint64_t millis) {
        platform->set_millis(start + millis);
        update_timers_and_animations();
    }
    void dispatch(WindowEvent event) {
        static_cast<void>(adapter->window().dispatch_event_with_result(event));
    }
    void press(LogicalPoint p) {
        dispatch(WindowEvent{WindowEvent::PointerPressed{LogicalPosition::from_point(p)}});
    }
    void release(LogicalPoint p) {
        dispatch(WindowEvent{WindowEvent::PointerReleased{LogicalPosition::from_point(p)}});
    }
    // What each row's touch area reports, under the row's value.
    void record_rows() {
        for (const auto& row : scene->rows.instances_vec()) {
            testing::record_touch_area(row->touch, journal,
                                       "row " + std::to_string(row->repeated.model_data.get()));
        }
    }

    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    std::uint64_t start = platform->now.as_millis() + 1'000;
    Rc<WindowAdapter> adapter = testing::make_test_window_adapter({480, 272});
    VRc<ItemTreeVTable, RowListScene> scene = make_root_component<RowListScene>();
    Rc<VecModel<int>> model = Rc<VecModel<int>>::make(std::vector<int>{10, 20, 30});
    Journal journal;
};

TEST_F(DelayedPressTest, ThePressReachesTheRowsAsTheModelLeftThem) {
    record_rows();
    // On the third row; the list holds the press back for 100 ms.
    press({100, 125});
    // A timer of the panel finishes the first row before the press is released.
    static_cast<void>(model->remove(0));
    at(150);
    release({100, 125});
    // The rows moved up: the finger was over the third row, and now over nothing.
    EXPECT_EQ(journal, Journal{});

    journal.clear();
    press({100, 75});
    at(300);
    release({100, 75});
    EXPECT_EQ(journal, (Journal{"row 30 down", "row 30 clicked", "row 30 up"}));
}

TEST_F(DelayedPressTest, ThePressBesideEveryRowEndsAfterARowRemoval) {
    // Below the rows, where the walk passes every instance: an instance that still took its
    // old row for its place named itself as its neighbour, and the walk never ended. The
    // walk runs in a child process that an alarm ends if it hangs.
    EXPECT_EXIT(
        {
            alarm(10);
            record_rows();
            press({100, 175});
            static_cast<void>(model->remove(0));
            at(150);
            release({100, 175});
            std::exit(journal.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace korva
