/*
 * Checks the slot bookkeeping behind a repeater without any model or window: a run of slots, each
 * with a state and perhaps an instance, where slot i stands for row offset + i. Edits to the rows
 * shift, drop or dirty slots, and the returned flag tells whether a later reconciliation is
 * needed. Tests build a known set of slots, apply one edit and compare the outcome as short text.
 */
#include "core/item_tree/detail/repeater_instances.h"
#include "core/item_tree/item_tree_component.h"
#include "support/item_tree_shapes.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace korva {
namespace {

using testing::TestItem;

// A row that remembers which instance it is and what it was fed.
struct FedRow {
    using Data = int;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    TestItem root;
    int id = 0;
    // Row index and value of each update in order, so a test can tell one feeding from two.
    std::vector<std::pair<std::uint32_t, int>> updates;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(FedRow, root)}; }
    void update(std::uint32_t index, const int& data) { updates.emplace_back(index, data); }
};

using Instances = detail::RepeaterInstances<FedRow>;

// Slots as text: "c0" is a clean slot holding instance 0, "d-" a dirty slot without one.
std::string describe(const Instances& slots) {
    std::string text;
    for (const Instances::Slot& slot : slots.instances) {
        text += text.empty() ? "" : " ";
        text += slot.state == RepeatedInstanceState::Clean ? "c" : "d";
        text += slot.instance ? std::to_string((*slot.instance)->id) : "-";
    }
    return text;
}

// count clean slots with instances 0 .. count - 1, the first showing row offset.
Instances clean_slots(std::uint32_t count, std::uint32_t offset) {
    Instances slots;
    slots.offset = offset;
    slots.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        slots.instances[i].instance = make_child_component<FedRow>(ItemWeak());
        (*slots.instances[i].instance)->id = static_cast<int>(i);
        slots.instances[i].state = RepeatedInstanceState::Clean;
    }
    return slots;
}

struct EditCase {
    const char* name;
    std::uint32_t offset;
    std::uint32_t index;
    std::uint32_t count;
    bool reconcile;
    std::uint32_t offset_after;
    const char* slots_after;
};

// An insertion at row 1 moves the later rows, so their instances are kept but must be fed again.
// With offset 5, adding rows 2 to 4 just moves the offset to 8. Adding rows 4 to 6 puts two of
// them, 5 and 6, into the window, hence two empty slots in front.
TEST(RepeaterInstancesTest, RowsAddedKeepTheSlotsBeforeThemAndDirtyTheRest) {
    const EditCase cases[] = {
        {"at the end", 0, 3, 1, true, 0, "c0 c1 c2 d-"},
        {"in the middle", 0, 1, 2, true, 0, "c0 d- d- d1 d2"},
        {"at the start", 0, 0, 1, true, 0, "d- d0 d1 d2"},
        {"none", 0, 1, 0, false, 0, "c0 c1 c2"},
        {"past the window", 0, 4, 1, false, 0, "c0 c1 c2"},
        {"before the window", 5, 2, 3, true, 8, "d0 d1 d2"},
        {"across the window start", 5, 4, 3, true, 5, "d- d- d0 d1 d2"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Instances slots = clean_slots(3, c.offset);
        EXPECT_EQ(slots.row_added(c.index, c.count), c.reconcile);
        EXPECT_EQ(slots.offset, c.offset_after);
        EXPECT_EQ(describe(slots), c.slots_after);
    }
    // Each FedRow holds a TestItem, so an instance still held somewhere would keep this above
    // zero.
    EXPECT_EQ(TestItem::alive, 0);
}

// A count beyond the end is cut off: removing 5 rows from row 1 of 3 leaves instance 0. With
// offset 5, removing rows 4 and 5 takes one row before the window and one in it, so the offset
// falls to 4 and instance 0 goes.
TEST(RepeaterInstancesTest, RowsRemovedDropTheirInstancesAndDirtyTheRest) {
    const EditCase cases[] = {
        {"the first", 0, 0, 1, true, 0, "d1 d2"},
        {"the last", 0, 2, 1, true, 0, "c0 c1"},
        {"more than there are", 0, 1, 5, true, 0, "c0"},
        {"none", 0, 1, 0, false, 0, "c0 c1 c2"},
        {"past the window", 0, 3, 1, false, 0, "c0 c1 c2"},
        {"before the window", 5, 1, 2, true, 3, "d0 d1 d2"},
        {"across the window start", 5, 4, 2, true, 4, "d1 d2"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Instances slots = clean_slots(3, c.offset);
        EXPECT_EQ(slots.row_removed(c.index, c.count), c.reconcile);
        EXPECT_EQ(slots.offset, c.offset_after);
        EXPECT_EQ(describe(slots), c.slots_after);
    }
    EXPECT_EQ(TestItem::alive, 0);
}

TEST(RepeaterInstancesTest, ChangedRowUpdatesItsInstanceAtOnce) {
    // With offset 2 the slots stand for rows 2 to 4, so row 3 is slot 1. Feeding it at once makes
    // it clean again, and nothing is left to reconcile.
    Instances slots = clean_slots(3, 2);
    slots.instances[1].state = RepeatedInstanceState::Dirty;
    EXPECT_FALSE(
        slots.row_changed(3, false, [](std::uint32_t row) { return static_cast<int>(row) * 10; }));
    EXPECT_EQ(describe(slots), "c0 c1 c2");
    const std::vector<std::pair<std::uint32_t, int>> fed = {{3, 30}};
    EXPECT_EQ((*slots.instances[1].instance)->updates, fed);

    // Rows outside the window are ignored; a dirty model binding only marks the slot.
    const auto never = [](std::uint32_t) -> int {
        ADD_FAILURE() << "fetched a row";
        return 0;
    };
    // Rows 1 and 5 lie just before and just after the window, the two nearest misses.
    EXPECT_FALSE(slots.row_changed(1, false, never));
    EXPECT_FALSE(slots.row_changed(5, false, never));
    // The dirty slot needs the reconciliation, even if the model stays the same.
    EXPECT_TRUE(slots.row_changed(4, true, never));
    EXPECT_EQ(describe(slots), "c0 c1 d2");
}

// There is nothing to feed yet, so the row is not fetched and the slot stays dirty for the
// creation of its instance.
TEST(RepeaterInstancesTest, ChangedRowWithoutInstanceIsLeftAlone) {
    Instances slots;
    slots.resize(2);
    slots.row_changed(1, false, [](std::uint32_t) -> int {
        ADD_FAILURE() << "fetched a row";
        return 0;
    });
    EXPECT_EQ(describe(slots), "d- d-");
}

TEST(RepeaterInstancesTest, TruncationAndClearDestroyInstancesNothingElseHolds) {
    Instances slots = clean_slots(3, 4);
    // Instance 2 is watched through a weak reference and instance 1 is held strongly, which
    // separates being dropped by the slots from being destroyed.
    const ItemTreeWeak last = slots.instances[2].instance->downgrade();
    const VRc<ItemTreeVTable, FedRow> kept = *slots.instances[1].instance;
    slots.resize(1);
    EXPECT_FALSE(last.upgrade());
    slots.resize(2);
    // Growing again gives an empty slot, even though instance 1 is still alive through kept.
    EXPECT_EQ(describe(slots), "c0 d-");
    slots.clear();
    EXPECT_EQ(slots.offset, 0u);
    EXPECT_EQ(describe(slots), "");
    EXPECT_EQ(kept->id, 1);
}

} // namespace
} // namespace korva
