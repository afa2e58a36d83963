/*
 * Checks an iterator that reads a model from row 0 up and ends at the first row that gives no
 * value. The model may shrink between two steps, so the rows left are judged by its present
 * length.
 */
#include "core/models/model_iterator.h"
#include "core/models/vec_model.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace korva {
namespace {

TEST(ModelIteratorTest, WalksEveryRowFromTheFirst) {
    const VecModel<int> model(std::vector<int>{3, 1, 2});
    ModelIterator<VecModel<int>> rows(model);
    EXPECT_EQ(rows.size_hint(), 3u);
    EXPECT_EQ(rows.next(), std::optional<int>(3));
    EXPECT_EQ(rows.size_hint(), 2u);
    // collect uses up the iterator, hence the move, and carries on after the 3 already taken.
    EXPECT_EQ(std::move(rows).collect(), (std::vector<int>{1, 2}));
}

TEST(ModelIteratorTest, StopsAtTheNewEndOfAShrinkingModel) {
    VecModel<int> model(std::vector<int>{0, 1, 2, 3});
    ModelIterator<VecModel<int>> rows(model);
    EXPECT_EQ(rows.next(), std::optional<int>(0));
    EXPECT_EQ(rows.next(), std::optional<int>(1));
    model.set_vec({5});
    // Two rows are read and the model now has one: the hint must stop at 0, not wrap around below
    // it.
    EXPECT_EQ(rows.size_hint(), 0u);
    EXPECT_EQ(rows.next(), std::nullopt);
}

// Claims more rows than it can give.
struct GappedModel {
    using Data = int;
    std::uint32_t row_count() const { return 3; }
    std::optional<int> row_data(std::uint32_t row) const {
        return row == 1 ? std::nullopt : std::optional<int>(static_cast<int>(row));
    }
};

TEST(ModelIteratorTest, StopsAtTheFirstRowWithoutData) {
    const GappedModel model;
    EXPECT_EQ(ModelIterator<GappedModel>(model).collect(), std::vector<int>{0});
}

} // namespace
} // namespace korva
