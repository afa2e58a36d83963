/*
 * Checks a model built from a row count alone, in which row r reads as r. Edits either return an
 * error or are dropped, and the tracker is the empty one because no row can ever change. The last
 * test covers how a floating-point number becomes the row count.
 */
#include "core/models/int_model.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace korva {
namespace {

TEST(IntModelTest, RowRHoldsR) {
    const IntModel model(3);
    EXPECT_EQ(model.row_count(), 3u);
    EXPECT_EQ(model.row_data(0), std::optional<std::int32_t>(0));
    EXPECT_EQ(model.row_data(2), std::optional<std::int32_t>(2));
    EXPECT_EQ(model.row_data(3), std::nullopt);
}

TEST(IntModelTest, CannotBeEditedAndNeverChanges) {
    IntModel model(2);
    // This call returns no error, so only reading the row back shows that the write was dropped.
    model.set_row_data(0, 7);
    EXPECT_EQ(model.row_data(0), std::optional<std::int32_t>(0));
    const ModelEditError not_supported = ModelEditError::not_supported("IntModel");
    EXPECT_EQ(model.push_row(1).error(), not_supported);
    EXPECT_EQ(model.insert_row(0, 1).error(), not_supported);
    EXPECT_EQ(model.remove_row(0).error(), not_supported);
    EXPECT_EQ(model.row_count(), 2u);
    EXPECT_EQ(model.model_tracker(), ModelTracker::empty());
}

TEST(IntModelTest, CountFromNumberClampsToTheUnsignedRange) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Fractions are cut off, not rounded: 2.7 gives 2 and 4294967294.5 gives 4294967294. NaN and
    // negative numbers give 0; anything above 4294967295 stays at that value.
    const struct {
        double value;
        std::uint32_t count;
    } cases[] = {
        {-1.0, 0},
        {-infinity, 0},
        {std::nan(""), 0},
        {-0.5, 0},
        {0.0, 0},
        {2.7, 2},
        {3.0, 3},
        {4294967294.5, 4294967294u},
        {4294967295.0, 4294967295u},
        {4294967296.0, 4294967295u},
        {1e20, 4294967295u},
        {infinity, 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IntModel::count_from_number(c.value), c.count);
    }
    EXPECT_EQ(int_model_from_number(-4).row_count(), 0u);
    EXPECT_EQ(int_model_from_number(5.9).row_count(), 5u);
}

} // namespace
} // namespace korva
