// A generated class against the hand-written one it replaces: both node arrays and item
// tables, entry by entry.
#pragma once

#include "core/item_tree/item_tree_node.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>

namespace korva::test_support {

// Compares two item tree classes position by position, so equal nodes stored in another order
// still fail. Table lengths are settled at compile time; entries are then checked at run time,
// with the failing index traced.
template <typename Made, typename Written>
void expect_same_tree() {
    constexpr auto made_items = Made::item_array();
    constexpr auto written_items = Written::item_array();
    // Unequal lengths stop the build, which also keeps the loops, bounded by Made's sizes alone,
    // inside Written's arrays.
    static_assert(made_items.size() == written_items.size());
    static_assert(std::size(Made::item_tree) == std::size(Written::item_tree));
    for (std::size_t i = 0; i < made_items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made_items[i].vtable, written_items[i].vtable);
    }
    for (std::size_t i = 0; i < std::size(Made::item_tree); ++i) {
        SCOPED_TRACE(i);
        const ItemTreeNode& made = Made::item_tree[i];
        const ItemTreeNode& written = Written::item_tree[i];
        // Fatal, unlike the field checks: the branch below is chosen from made alone and reads the
        // same member of both nodes, so a mismatch in kind returns before any later node is
        // compared.
        ASSERT_EQ(made.is_item(), written.is_item());
        if (made.is_item()) {
            EXPECT_EQ(made.item.children_count, written.item.children_count);
            // Where a node without children would have them says nothing.
            if (written.item.children_count != 0) {
                EXPECT_EQ(made.item.children_index, written.item.children_index);
            }
            EXPECT_EQ(made.item.parent_index, written.item.parent_index);
            EXPECT_EQ(made.item.item_array_index, written.item.item_array_index);
        } else {
            EXPECT_EQ(made.dynamic_tree.index, written.dynamic_tree.index);
            EXPECT_EQ(made.dynamic_tree.parent_index, written.dynamic_tree.parent_index);
        }
    }
}

} // namespace korva::test_support
