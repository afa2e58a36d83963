/*
 * Covers the life of a single property: plain values, lazily evaluated bindings, constants and
 * destruction. A write or a new binding marks dependents dirty, and the next read computes the
 * value once and stores it. Bindings may remove themselves, or intercept writes and later bindings
 * to stay in place. Forbidden uses, such as a binding touching its own property or a change to a
 * constant, end the process and are checked as death tests. Evaluation counts, allocation counts
 * and pool cells reveal work that the values alone would not show.
 */
#include "core/base/allocator.h"
#include "core/properties/dependency_cell_pool.h"
#include "core/properties/property.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace korva {
namespace {

// Counts how often a binding computes, so that tests can tell lazy from eager evaluation.
struct Counted {
    int evaluations = 0;
};

TEST(PropertyTest, GetReturnsTheValueAndSetReplacesIt) {
    Property<int> plain;
    EXPECT_EQ(plain.get(), 0);
    Property<int> seeded(7);
    seeded.set(9);
    EXPECT_EQ(seeded.get(), 9);
    EXPECT_EQ(seeded.get_untracked(), 9);
    EXPECT_EQ(seeded.get_internal(), 9);
}

TEST(PropertyTest, BindingIsEvaluatedOnReadAndOncePerChange) {
    Property<int> input(1);
    Property<int> doubled;
    Counted count;
    // The counter is part of the binding, so it grows with each evaluation but not with reads of
    // the stored value. The two writes 5 and 6 together cost one evaluation, which sees the last:
    // 6 * 2 = 12.
    doubled.set_binding([&] {
        ++count.evaluations;
        return input.get() * 2;
    });
    EXPECT_EQ(count.evaluations, 0) << "installing a binding evaluates nothing";
    EXPECT_EQ(doubled.get(), 2);
    EXPECT_EQ(doubled.get(), 2);
    EXPECT_EQ(count.evaluations, 1);

    input.set(5);
    input.set(6);
    EXPECT_EQ(count.evaluations, 1) << "writes only mark";
    EXPECT_EQ(doubled.get(), 12);
    EXPECT_EQ(doubled.get(), 12);
    EXPECT_EQ(count.evaluations, 2);
}

TEST(PropertyTest, PlainWriteRemovesTheBinding) {
    Property<int> input(1);
    Property<int> follower;
    follower.set_binding([&] { return input.get() + 100; });
    EXPECT_EQ(follower.get(), 101);
    // Writing a plain value drops the binding, so the later change of input no longer reaches
    // follower.
    follower.set(5);
    EXPECT_FALSE(follower.handle().has_binding());
    input.set(2);
    EXPECT_EQ(follower.get(), 5);
}

TEST(PropertyTest, RemoveBindingKeepsTheLastValue) {
    Property<int> input(3);
    Property<int> follower;
    follower.set_binding([&] { return input.get(); });
    EXPECT_EQ(follower.get(), 3);
    // Removal leaves the 3 from the last evaluation in place; had follower not been read first,
    // there would be no computed value to keep.
    follower.remove_binding();
    input.set(4);
    EXPECT_EQ(follower.get(), 3);
}

TEST(PropertyTest, IsDirtyOnlyWithAnUnevaluatedBinding) {
    Property<int> property(1);
    EXPECT_FALSE(property.is_dirty());
    property.set_binding([] { return 2; });
    EXPECT_TRUE(property.is_dirty());
    EXPECT_EQ(property.get(), 2);
    EXPECT_FALSE(property.is_dirty());
}

TEST(PropertyTest, SetBindingNotifiesDependentsBeforeTheNewBindingRuns) {
    Property<int> source(1);
    Property<int> reader;
    Counted count;
    reader.set_binding([&] {
        ++count.evaluations;
        return source.get();
    });
    EXPECT_EQ(reader.get(), 1);
    // Replacing source's value with a binding counts as a change at once, although the new value 8
    // is still unknown. Reading reader then evaluates reader, which in turn evaluates source.
    source.set_binding([] { return 8; });
    EXPECT_TRUE(reader.is_dirty());
    EXPECT_TRUE(source.is_dirty());
    EXPECT_EQ(reader.get(), 8);
    EXPECT_EQ(count.evaluations, 2);
}

struct WriteCase {
    const char* name;
    // stored is the initial value, written is what is set afterwards, and notifies says whether a
    // reader must become dirty.
    double stored;
    double written;
    bool notifies;
};

class PropertyWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PropertyWriteTest, OnlyAChangedValueNotifies) {
    const WriteCase& c = GetParam();
    Property<double> property(c.stored);
    Property<double> reader;
    // The reader has to be evaluated before the write, both to record its dependency and to be
    // clean; otherwise is_dirty would be true whatever the write did.
    reader.set_binding([&] { return property.get(); });
    (void)reader.get();
    property.set(c.written);
    EXPECT_EQ(reader.is_dirty(), c.notifies);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The cases follow floating-point comparison, not bit patterns. NaN differs from itself, so
// writing it over NaN still notifies, while -0.0 equals 0.0 and does not, even though the stored
// sign would change.
INSTANTIATE_TEST_SUITE_P(Values, PropertyWriteTest,
                         ::testing::Values(WriteCase{"equal", 2.5, 2.5, false},
                                           WriteCase{"different", 2.5, 3.0, true},
                                           WriteCase{"nan_over_nan", nan, nan, true},
                                           WriteCase{"nan_over_number", 1.0, nan, true},
                                           WriteCase{"negative_zero", 0.0, -0.0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PropertyTest, ReadingACleanPropertyAllocatesNothing) {
    Property<int> input(1);
    Property<int> bound;
    bound.set_binding([&] { return input.get() + 1; });
    (void)bound.get();
    // Starts after the first read of bound, which recorded the dependency and cleaned the binding.
    // What remains is the cost of returning stored values.
    AllocationCounter counter;
    EXPECT_EQ(bound.get(), 2);
    EXPECT_EQ(input.get(), 1);
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST(PropertyTest, ConstantPropertyAcceptsEqualWritesAndRecordsNoDependents) {
    Property<int> constant(4);
    constant.set_constant();
    // Writing the value the constant already holds is accepted; a different one is fatal, as a
    // death test below shows.
    constant.set(4);
    Property<int> reader;
    reader.set_binding([&] { return constant.get() * 10; });
    AllocationCounter counter;
    EXPECT_EQ(reader.get(), 40);
    EXPECT_EQ(counter.allocations(), 0u) << "no dependency node for a constant";
}

// The reader's old node on the constant is freed by its next evaluation; had the node still
// pointed at the property's handle, unlinking it would overwrite the constant mark, and the
// evaluation would record a dependency on the property again.
TEST(PropertyTest, SetConstantCutsExistingDependentsLoose) {
    Property<int> source(1);
    Property<int> trigger(0);
    Property<int> reader;
    reader.set_binding([&] { return source.get() + trigger.get(); });
    (void)reader.get();
    // Reader has two nodes at this point, one on source and one on trigger. The call detaches the
    // first from source but leaves its cell allocated until reader is evaluated again.
    source.set_constant();
    source.set(1);
    EXPECT_FALSE(reader.is_dirty());

    // Makes reader dirty through trigger. Its evaluation frees both old cells and takes one, hence
    // in_use - 1, and computes 1 + 1 = 2.
    trigger.set(1);
    const std::size_t in_use = dependency_cell_pool_stats().cells_in_use();
    EXPECT_EQ(reader.get(), 2);
    EXPECT_EQ(dependency_cell_pool_stats().cells_in_use(), in_use - 1)
        << "a node on trigger only, none on the constant";
}

// A binding that removes itself after computing its value, as a finished animation does.
struct OneShotBinding {
    int result;
    BindingResult evaluate(int& value) {
        value = result;
        return BindingResult::RemoveBinding;
    }
};

TEST(PropertyTest, BindingThatAsksForRemovalLeavesAPlainProperty) {
    Property<int> property;
    property.set_binding(OneShotBinding{42});
    EXPECT_TRUE(property.handle().has_binding());
    EXPECT_EQ(property.get(), 42);
    EXPECT_FALSE(property.handle().has_binding());
    EXPECT_EQ(property.get(), 42);
}

// Keeps running when the property is written, and takes over bindings installed later, as a
// physics animation does; it owns the binding it took over.
struct StickyBinding {
    // Both pointers refer to locals of the test, which outlive the property. The second receives
    // the binding that was taken over.
    int* writes_seen;
    BindingHolder** taken_over;
    BindingResult evaluate(int& value) {
        value = -1;
        return BindingResult::KeepBinding;
    }
    // Returning true keeps this binding installed; the written value is stored in the property all
    // the same.
    bool intercept_set(const int&) {
        ++*writes_seen;
        return true;
    }
    // Returning true also accepts ownership of the holder, so whoever receives it has to drop it
    // through its vtable.
    bool intercept_set_binding(BindingHolder* holder) {
        *taken_over = holder;
        return true;
    }
    // Reached through the handle's current_velocity, which yields nullopt when the property has no
    // binding.
    std::optional<float> velocity() const { return 2.5f; }
};

TEST(PropertyTest, InterceptingBindingSurvivesWritesAndNewBindings) {
    int writes_seen = 0;
    BindingHolder* taken_over = nullptr;
    Property<int> property;
    EXPECT_EQ(property.handle().current_velocity(), std::nullopt);
    property.set_binding(StickyBinding{&writes_seen, &taken_over});
    EXPECT_EQ(property.handle().current_velocity(), 2.5f);

    property.set(3);
    EXPECT_EQ(writes_seen, 1);
    EXPECT_TRUE(property.handle().has_binding());
    // Reads the stored value without evaluating. An evaluation would replace the 3 with this
    // binding's -1.
    EXPECT_EQ(property.get_internal(), 3);

    property.set_binding([] { return 7; });
    ASSERT_NE(taken_over, nullptr);
    EXPECT_EQ(property.handle().current_velocity(), 2.5f) << "the old binding stays";
    // The property handed the new binding over, so the test has to release it here or it would
    // leak.
    taken_over->vtable->binding_drop(taken_over);
}

// The binding's dirty flag is cleared after its evaluation, so a change of an input made by the
// evaluation itself does not leave the binding dirty.
TEST(PropertyTest, DirtyMarkRaisedDuringTheEvaluationIsOverwritten) {
    Property<int> input(1);
    Property<int> reader;
    // The first read returns 1 and raises input to 2, which marks reader in the middle of its
    // evaluation. The mark is lost when the flag is cleared, so the second read returns the stored
    // 1 instead of 2.
    reader.set_binding([&] {
        const int seen = input.get();
        input.set(seen + 1);
        return seen;
    });
    EXPECT_EQ(reader.get(), 1);
    EXPECT_FALSE(reader.is_dirty());
    EXPECT_EQ(input.get(), 2);
    EXPECT_EQ(reader.get(), 1);
}

TEST(PropertyTest, ValuelessPropertySignalsChanges) {
    Property<void> marker;
    Property<int> reader;
    Counted count;
    reader.set_binding([&] {
        marker.get();
        // Using the evaluation number as the value makes a re-evaluation visible: 1 for the first,
        // 2 after the mark.
        return ++count.evaluations;
    });
    EXPECT_EQ(reader.get(), 1);
    marker.mark_dirty();
    EXPECT_EQ(reader.get(), 2);
}

// The reader's nodes in the destroyed properties were cut loose; re-evaluating the reader frees
// them without touching the dead handles (AddressSanitizer watches).
TEST(PropertyTest, DestroyedInputsLeaveTheirReaderUsable) {
    auto plain_input = std::make_unique<Property<int>>(1);
    auto bound_input = std::make_unique<Property<int>>();
    bound_input->set_binding([&] { return plain_input->get() * 10; });
    Property<int> trigger(0);
    Property<int> reader;
    reader.set_binding([&] {
        // Checking plain_input alone is enough because both inputs are reset before reader runs
        // again. With both alive the sum is 1 + 10 = 11; afterwards just trigger counts.
        const int inputs = plain_input ? plain_input->get() + bound_input->get() : 0;
        return trigger.get() + inputs;
    });
    EXPECT_EQ(reader.get(), 11);
    // bound_input goes first, since its binding reads through plain_input.
    bound_input.reset();
    plain_input.reset();
    trigger.set(5);
    EXPECT_EQ(reader.get(), 5);
    trigger.set(6);
    EXPECT_EQ(reader.get(), 6);
}

// Reading, writing and rebinding the property from inside its own binding are tried in turn. In
// each case the outer get starts the evaluation, and the inner call must end the process. The
// statement runs in a child process, and the anchored pattern requires the message to be its
// entire error output.
TEST(PropertyDeathTest, BindingTouchingItsOwnPropertyIsRecursion) {
    EXPECT_DEATH(
        {
            Property<int> self;
            self.set_binding([&] { return self.get() + 1; });
            (void)self.get();
        },
        "^Recursion detected\n$");
    EXPECT_DEATH(
        {
            Property<int> self;
            self.set_binding([&] {
                self.set(3);
                return 1;
            });
            (void)self.get();
        },
        "^Recursion detected\n$");
    EXPECT_DEATH(
        {
            Property<int> self;
            self.set_binding([&] {
                self.set_binding([] { return 2; });
                return 1;
            });
            (void)self.get();
        },
        "^Recursion detected\n$");
}

TEST(PropertyDeathTest, ChangingAConstantPropertyIsFatal) {
    EXPECT_DEATH(
        {
            Property<int> constant(1);
            constant.set_constant();
            constant.set(2);
        },
        "^Constant property being changed \n$");
    // Installing a binding is fatal even when it would compute the value already held, unlike a
    // plain write of an equal value.
    EXPECT_DEATH(
        {
            Property<int> constant(1);
            constant.set_constant();
            constant.set_binding([] { return 1; });
        },
        "^Constant property being changed \n$");
}

// Making bound constant detaches its dependents but not its own node on input. A later write to
// input therefore still reaches bound, and the mark hits the constant state.
TEST(PropertyDeathTest, DirtyMarkReachingAConstantBindingIsFatal) {
    EXPECT_DEATH(
        {
            Property<int> input(1);
            Property<int> bound;
            bound.set_binding([&] { return input.get(); });
            (void)bound.get();
            bound.set_constant();
            input.set(2);
        },
        "^Const property marked as dirty\n$");
    // A binding that is already dirty is not descended into, but the mark still reaches it.
    EXPECT_DEATH(
        {
            Property<int> input(1);
            Property<int> bound;
            bound.set_binding([&] { return input.get(); });
            (void)bound.get();
            input.set(2);
            bound.set_constant();
            input.set(3);
        },
        "^Const property marked as dirty\n$");
}

} // namespace
} // namespace korva
