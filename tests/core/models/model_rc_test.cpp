/*
 * Checks a shared handle that hides the concrete type of a model and exposes only its row type.
 * Calls on the handle reach the wrapped model, whose errors and tracker come back unchanged, while
 * a handle made without a model acts as one with no rows. Copies share one reference count with
 * the Rc they came from. Equality goes by model object, which also decides whether a property
 * holding a handle has changed.
 */
#include "core/base/rc.h"
#include "core/models/int_model.h"
#include "core/models/model_rc.h"
#include "core/models/vec_model.h"
#include "core/properties/property.h"
#include "support/model_test_support.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace korva {
namespace {

using testing::BindingProbe;
using testing::ModelEvent;
using testing::RecordingListener;

TEST(ModelRcTest, EmptyHandleIsAModelWithoutRowsThatCannotBeEdited) {
    const ModelRc<int> empty;
    EXPECT_TRUE(empty.is_empty());
    EXPECT_EQ(empty.row_count(), 0u);
    EXPECT_EQ(empty.row_data(0), std::nullopt);
    // Dropped without an error, unlike the three edits below, which can report that they are not
    // supported.
    empty.set_row_data(0, 5);
    const ModelEditError not_supported = ModelEditError::not_supported("ModelRc");
    EXPECT_EQ(empty.push_row(1).error(), not_supported);
    EXPECT_EQ(empty.insert_row(0, 1).error(), not_supported);
    EXPECT_EQ(empty.remove_row(0).error(), not_supported);
    EXPECT_EQ(empty.model_tracker(), ModelTracker::empty());
    EXPECT_FALSE(empty.as_any().has_value());
    EXPECT_TRUE(empty.iter().collect().empty());
}

TEST(ModelRcTest, FromArrayMakesAVecModelOfTheRowsInOrder) {
    const std::array<int, 4> rows{6, 8, 7, 3};
    const ModelRc<int> model = ModelRc<int>::from_array(rows);
    EXPECT_NE(model.as_any().downcast<VecModel<int>>(), nullptr);
    EXPECT_EQ(model.iter().collect(), (std::vector<int>{6, 8, 7, 3}));
}

TEST(ModelRcTest, OperationsReachTheWrappedModel) {
    const Rc<VecModel<int>> vec = Rc<VecModel<int>>::make(std::vector<int>{1, 2});
    // The handle is const, yet the edits below go through it: const protects which model it refers
    // to, not the rows.
    const ModelRc<int> model(vec);
    RecordingListener listener;
    model.model_tracker().attach_peer(listener.node);

    // The rows go from {1, 2} to {1, 2, 3}, then {0, 1, 2, 3}, then {0, 2, 3} and finally {9, 2,
    // 3}.
    EXPECT_TRUE(model.push_row(3));
    EXPECT_TRUE(model.insert_row(0, 0));
    EXPECT_TRUE(model.remove_row(1));
    model.set_row_data(0, 9);
    // The error carries the row count at the time, 3. The failed call adds no event to the four
    // expected below.
    EXPECT_EQ(model.insert_row(9, 0).error(), ModelEditError::row_out_of_range(3));

    EXPECT_EQ(vec->row_count(), 3u);
    EXPECT_EQ(model.iter().collect(), (std::vector<int>{9, 2, 3}));
    EXPECT_EQ(listener.events,
              (std::vector<ModelEvent>{ModelEvent::added(2, 1), ModelEvent::added(0, 1),
                                       ModelEvent::removed(1, 1), ModelEvent::changed(0)}));
    EXPECT_EQ(model.as_any().downcast<VecModel<int>>(), vec.get());
}

TEST(ModelRcTest, HandlesShareTheCountOfTheRcTheyCameFrom) {
    // Held in an optional, as is the first handle, so that each can be destroyed at a chosen point
    // with reset().
    std::optional<Rc<VecModel<int>>> vec = Rc<VecModel<int>>::make();
    std::optional<ModelRc<int>> first = ModelRc<int>(*vec);
    EXPECT_EQ(vec->strong_count(), 2u);
    {
        const ModelRc<int> copy = *first;
        EXPECT_EQ(vec->strong_count(), 3u);
        ModelRc<int> moved = std::move(*first);
        // A move hands its share over, so the count stays at 3: vec, copy and moved.
        EXPECT_EQ(vec->strong_count(), 3u);
        *first = moved;
        // The move left *first without a model, so assigning to it adds a fourth share.
        EXPECT_EQ(vec->strong_count(), 4u);
    }
    EXPECT_EQ(vec->strong_count(), 2u);

    // A weak reference does not keep the model alive, so it can report when the last strong one
    // goes.
    const Weak<VecModel<int>> weak = vec->downgrade();
    vec.reset();
    EXPECT_TRUE(weak.is_alive()) << "the handle keeps the model";
    EXPECT_EQ(first->row_count(), 0u);
    first.reset();
    EXPECT_FALSE(weak.is_alive());
}

// Counts live rows, to see when the model holding them goes.
struct Row {
    explicit Row(int* live_count)
        : live(live_count) {
        ++*live;
    }
    Row(const Row& other)
        : live(other.live) {
        ++*live;
    }
    // Assignment creates no object and destroys none, so it must leave the count alone.
    Row& operator=(const Row&) = default;
    ~Row() { --*live; }
    friend bool operator==(const Row&, const Row&) { return true; }

    int* live;
};

TEST(ModelRcTest, LastHandleDestroysTheModelAndItsRows) {
    // Declared outside the block because every row counts down through a pointer to it when
    // destroyed.
    int live = 0;
    {
        const std::array<Row, 2> rows{Row(&live), Row(&live)};
        ModelRc<Row> model = ModelRc<Row>::from_array(rows);
        // Two rows in the array and two copies in the model.
        EXPECT_EQ(live, 4);
        ModelRc<Row> other = model;
        // Gives up one of two shares; the other handle still holds the model, so no row is
        // destroyed.
        model = ModelRc<Row>();
        EXPECT_EQ(live, 4);
    }
    EXPECT_EQ(live, 0);
}

TEST(ModelRcTest, HandlesAreEqualWhenTheyHoldTheSameModelObject) {
    const std::array<int, 2> rows{1, 2};
    const ModelRc<int> a = ModelRc<int>::from_array(rows);
    const ModelRc<int> same = a;
    // Equal rows but a second model object, so this handle differs from the first.
    const ModelRc<int> same_rows = ModelRc<int>::from_array(rows);
    EXPECT_TRUE(a == same);
    EXPECT_FALSE(a == same_rows);
    EXPECT_FALSE(a == ModelRc<int>());
    EXPECT_TRUE(ModelRc<int>() == ModelRc<int>());
}

TEST(ModelRcTest, PropertyOfAModelChangesOnlyWithTheModelObject) {
    const std::array<int, 2> rows{1, 2};
    const ModelRc<int> model = ModelRc<int>::from_array(rows);
    Property<ModelRc<int>> jobs(model);
    BindingProbe<std::uint32_t> count;
    count.bind([&jobs] { return jobs.get().row_count(); });
    count.value();

    jobs.set(model);
    // Setting an equal handle is no change, so the binding that read the property stays clean.
    EXPECT_FALSE(count.is_dirty());
    // The rows are the same, but the new model object makes the handles unequal and dirties the
    // binding.
    jobs.set(ModelRc<int>::from_array(rows));
    EXPECT_TRUE(count.is_dirty());
}

TEST(ModelRcTest, WrapsModelsOfAnyKind) {
    const ModelRc<std::int32_t> model = int_model_from_number(3);
    EXPECT_EQ(model.iter().collect(), (std::vector<std::int32_t>{0, 1, 2}));
    // The error names the wrapped type, not the handle, which shows that the call was passed on.
    EXPECT_EQ(model.push_row(3).error(), ModelEditError::not_supported("IntModel"));
    EXPECT_EQ(model.model_tracker(), ModelTracker::empty());
    EXPECT_NE(model.as_any().downcast<IntModel>(), nullptr);
}

} // namespace
} // namespace korva
