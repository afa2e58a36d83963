/*
 * Checks the unowned views that pair a table pointer with a data pointer, and the offsets that
 * produce such views from a base address. A downcast compares tables only, never the data, so it
 * returns the address for the matching type and null for another.
 */
#include "core/base/vref.h"
#include "support/test_component.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::Counted;
using testing::CountedTwin;
using testing::Lifetimes;
using testing::TestVTable;

// With equal size and alignment, only the table can tell the two types apart, so a null downcast
// below cannot come from a layout difference.
static_assert(sizeof(Counted) == sizeof(CountedTwin) && alignof(Counted) == alignof(CountedTwin));

TEST(VRefTest, DowncastSucceedsOnlyForTheTypeOfTheTable) {
    Lifetimes lifetimes;
    Counted counted(lifetimes, 1);
    CountedTwin twin(lifetimes, 2);

    const auto counted_ref = VRef<TestVTable>::of(counted);
    EXPECT_EQ(counted_ref.downcast_pin<Counted>(), &counted);
    EXPECT_EQ(counted_ref.downcast_pin<CountedTwin>(), nullptr);

    // The same address seen through the twin's table is a twin, whatever is really there.
    const VRef<TestVTable> relabelled(&static_vtable<TestVTable, CountedTwin>, &counted);
    EXPECT_EQ(relabelled.downcast_pin<Counted>(), nullptr);

    const auto twin_mut = VRefMut<TestVTable>::of(twin);
    ASSERT_EQ(twin_mut.downcast_pin<CountedTwin>(), &twin);
    // Writes through the downcast pointer and reads back through the table, which shows that both
    // reach the same object.
    twin_mut.downcast_pin<CountedTwin>()->value = 5;
    EXPECT_EQ(twin_mut.vtable()->value(twin_mut), 5);
    EXPECT_EQ(twin_mut.downcast_pin<Counted>(), nullptr);
    EXPECT_TRUE(VRef<TestVTable>(twin_mut) == VRef<TestVTable>::of(twin));
}

// A record whose parts are listed by table and offset, as a component lists its items.
struct Record {
    // Keeps first away from offset 0, so an apply that ignored the offset would be noticed.
    int padding = 0;
    Counted first;
    CountedTwin second;
};

TEST(VOffsetTest, AppliedToABaseGivesTheViewOfTheField) {
    // Built at compile time and free of any instance: the same array serves every Record, with the
    // base address given at each use.
    static constexpr VOffset<TestVTable> fields[] = {
        VOffset<TestVTable>::of<Counted>(offsetof(Record, first)),
        VOffset<TestVTable>::of<CountedTwin>(offsetof(Record, second)),
    };
    Lifetimes lifetimes;
    Record record{0, {lifetimes, 10}, {lifetimes, 20}};

    const VRef<TestVTable> first = fields[0].apply(&record);
    EXPECT_EQ(first.downcast_pin<Counted>(), &record.first);
    EXPECT_EQ(first.vtable()->value(first), 10);

    const VRefMut<TestVTable> second = fields[1].apply_mut(&record);
    EXPECT_EQ(second.downcast_pin<CountedTwin>(), &record.second);
    EXPECT_EQ(second.vtable()->value(second), 20);
}

} // namespace
} // namespace korva
