/*
 * Checks an error value that is one of two kinds, each with its own detail: a type name for an
 * unsupported edit, a row count for a row out of range.
 */
#include "core/models/model_edit_error.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(ModelEditErrorTest, CasesCarryTheirDetails) {
    constexpr ModelEditError not_supported = ModelEditError::not_supported("IntModel");
    EXPECT_EQ(not_supported.kind(), ModelEditError::Kind::NotSupported);
    EXPECT_EQ(not_supported.type_name(), "IntModel");

    constexpr ModelEditError out_of_range = ModelEditError::row_out_of_range(2);
    EXPECT_EQ(out_of_range.kind(), ModelEditError::Kind::RowOutOfRange);
    EXPECT_EQ(out_of_range.row_count(), 2u);
    // Asking for the detail of the other kind gives an empty value instead of failing.
    EXPECT_EQ(out_of_range.type_name(), "");
}

TEST(ModelEditErrorTest, EqualWhenKindAndDetailAgree) {
    EXPECT_EQ(ModelEditError::row_out_of_range(2), ModelEditError::row_out_of_range(2));
    EXPECT_NE(ModelEditError::row_out_of_range(2), ModelEditError::row_out_of_range(3));
    EXPECT_EQ(ModelEditError::not_supported("A"), ModelEditError::not_supported("A"));
    EXPECT_NE(ModelEditError::not_supported("A"), ModelEditError::not_supported("B"));
    // Both details are empty or zero here, so only the kind can tell these two apart.
    EXPECT_NE(ModelEditError::row_out_of_range(0), ModelEditError::not_supported(""));
}

} // namespace
} // namespace korva
