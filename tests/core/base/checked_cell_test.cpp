/*
 * Checks a cell that tracks its borrows at run time: many shared ones or a single exclusive one. A
 * borrow lasts as long as the returned guard, so the tests use inner scopes to end borrows and
 * look at the state again afterwards.
 */
#include "core/base/checked_cell.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(CheckedCellTest, SharedBorrowsCoexistAndEndWithTheirScope) {
    CheckedCell<int> cell(std::in_place, 5);
    {
        auto first = cell.borrow();
        auto second = cell.borrow();
        EXPECT_EQ(*first + *second, 10);
        EXPECT_TRUE(cell.is_borrowed());
        EXPECT_FALSE(cell.is_borrowed_mut());
    }
    EXPECT_FALSE(cell.is_borrowed());
    {
        auto exclusive = cell.borrow_mut();
        *exclusive = 6;
        EXPECT_TRUE(cell.is_borrowed_mut());
    }
    EXPECT_EQ(*cell.borrow(), 6);
}

TEST(CheckedCellDeathTest, ConflictingBorrowsAreFatal) {
    // One cell serves all three checks, since each death statement runs in its own child process
    // and leaves no borrow behind here.
    CheckedCell<int> cell;
    EXPECT_DEATH(
        {
            auto shared = cell.borrow();
            auto exclusive = cell.borrow_mut();
        },
        "^already borrowed: BorrowMutError\n$");
    EXPECT_DEATH(
        {
            auto exclusive = cell.borrow_mut();
            auto shared = cell.borrow();
        },
        "^already mutably borrowed: BorrowError\n$");
    // The message follows the borrow that is asked for, not the one that is held: this one reads
    // the same as for a held shared borrow.
    EXPECT_DEATH(
        {
            auto exclusive = cell.borrow_mut();
            auto again = cell.borrow_mut();
        },
        "^already borrowed: BorrowMutError\n$");
}

} // namespace
} // namespace korva
