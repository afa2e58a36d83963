/*
 * Checks a reference that forgets the static type of an object and gives the pointer back when
 * asked for the right type. Matching goes by type identity and ignores const, and a wrong type or
 * an empty reference yields null.
 */
#include "core/base/any_ref.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

struct First {
    int value = 1;
};
// The same layout, but another type.
struct Second {
    int value = 2;
};

TEST(AnyRefTest, DowncastsOnlyToTheObjectsOwnType) {
    First first;
    const AnyRef any = AnyRef::of(first);
    EXPECT_TRUE(any.has_value());
    EXPECT_TRUE(any.is<First>());
    EXPECT_EQ(any.downcast<First>(), &first);
    // The bytes would read correctly as the other type, so null here proves that layout plays no
    // part.
    EXPECT_EQ(any.downcast<Second>(), nullptr);
    EXPECT_EQ(any.downcast<int>(), nullptr);
}

TEST(AnyRefTest, ConstObjectsHaveTheirPlainType) {
    const Second second;
    const AnyRef any = AnyRef::of(second);
    EXPECT_TRUE(any.is<Second>());
    EXPECT_TRUE(any.is<const Second>());
    EXPECT_EQ(any.downcast<const Second>(), &second);
}

TEST(AnyRefTest, EmptyReferenceHasNoType) {
    const AnyRef none;
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(none.downcast<First>(), nullptr);
}

} // namespace
} // namespace korva
