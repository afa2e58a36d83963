/*
 * Checks a model that keeps its rows in an array and announces every successful edit through its
 * notifier. An edit changes the rows first and notifies afterwards, so that listeners and bindings
 * read the finished result; a rejected edit does neither. Contents are read back through an
 * iterator, events through a recording listener and dependencies through a binding probe. The
 * death tests cover misuse that ends the process instead of returning an error.
 */
#include "core/base/allocator.h"
#include "core/models/int_model.h"
#include "core/models/model_iterator.h"
#include "core/models/vec_model.h"
#include "support/model_test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace korva {
namespace {

using testing::BindingProbe;
using testing::ModelEvent;
using testing::RecordingListener;

std::vector<int> contents(const VecModel<int>& model) {
    return ModelIterator<VecModel<int>>(model).collect();
}

// A model with one recording listener attached.
struct Observed {
    explicit Observed(std::vector<int> rows)
        : model(std::move(rows)) {
        // Attached once the model has its first rows, so the recorded events come only from what a
        // test does afterwards.
        model.model_tracker().attach_peer(listener.node);
    }

    VecModel<int> model;
    RecordingListener listener;
};

TEST(VecModelTest, RowsAreCopiesOfTheElements) {
    const VecModel<int> model(std::vector<int>{4, 5, 6});
    EXPECT_EQ(model.row_count(), 3u);
    EXPECT_EQ(model.row_data(0), std::optional<int>(4));
    EXPECT_EQ(model.row_data(2), std::optional<int>(6));
    EXPECT_EQ(model.row_data(3), std::nullopt);
    EXPECT_EQ(VecModel<int>().row_count(), 0u);
}

TEST(VecModelTest, EditsChangeTheRowsAndNotifyListeners) {
    struct Case {
        const char* name;
        void (*edit)(VecModel<int>&);
        // Contents expected after the edit, which starts from {1, 2, 3}.
        std::vector<int> rows;
        // The single event expected; for added and removed it holds the first row and how many
        // rows.
        ModelEvent event;
    };
    // Inserting at row 3, the length, is allowed and acts as a push. Writing 3 over 3 still
    // expects a changed event: an equal value does not silence the notification.
    const Case cases[] = {
        {"push", [](VecModel<int>& m) { m.push(9); }, {1, 2, 3, 9}, ModelEvent::added(3, 1)},
        {"push_row",
         [](VecModel<int>& m) { EXPECT_TRUE(m.push_row(9)); },
         {1, 2, 3, 9},
         ModelEvent::added(3, 1)},
        {"insert_row",
         [](VecModel<int>& m) { EXPECT_TRUE(m.insert_row(1, 9)); },
         {1, 9, 2, 3},
         ModelEvent::added(1, 1)},
        {"insert_row at the end",
         [](VecModel<int>& m) { EXPECT_TRUE(m.insert_row(3, 9)); },
         {1, 2, 3, 9},
         ModelEvent::added(3, 1)},
        {"remove",
         [](VecModel<int>& m) { EXPECT_EQ(m.remove(1), 2); },
         {1, 3},
         ModelEvent::removed(1, 1)},
        {"remove_row",
         [](VecModel<int>& m) { EXPECT_TRUE(m.remove_row(0)); },
         {2, 3},
         ModelEvent::removed(0, 1)},
        {"set_row_data",
         [](VecModel<int>& m) { m.set_row_data(2, 7); },
         {1, 2, 7},
         ModelEvent::changed(2)},
        {"set_row_data, same value",
         [](VecModel<int>& m) { m.set_row_data(2, 3); },
         {1, 2, 3},
         ModelEvent::changed(2)},
        {"set_vec", [](VecModel<int>& m) { m.set_vec({8}); }, {8}, ModelEvent::reset()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so that no edit builds on the one before.
        Observed observed({1, 2, 3});
        c.edit(observed.model);
        EXPECT_EQ(contents(observed.model), c.rows);
        // Comparing the whole list also rules out a second event for the same edit.
        EXPECT_EQ(observed.listener.events, std::vector<ModelEvent>{c.event});
    }
}

TEST(VecModelTest, RowsOutOfRangeChangeNothingAndNotifyNobody) {
    Observed observed({1, 2});
    // With two rows, 3 is the first row that cannot be inserted at, since 2 would append; for
    // removal the first bad row is already 2.
    EXPECT_EQ(observed.model.insert_row(3, 9).error(), ModelEditError::row_out_of_range(2));
    EXPECT_EQ(observed.model.remove_row(2).error(), ModelEditError::row_out_of_range(2));
    // Ignored without an error, so the contents and the event list are the only evidence.
    observed.model.set_row_data(7, 9);
    EXPECT_EQ(contents(observed.model), (std::vector<int>{1, 2}));
    EXPECT_TRUE(observed.listener.events.empty());
}

TEST(VecModelTest, SetVecWithFewerRowsSendsOneReset) {
    Observed observed({1, 2, 3, 4});
    observed.model.set_vec({5});
    // Going from four rows to one is not split into removals and a change; followers have to read
    // everything again.
    EXPECT_EQ(observed.listener.events, std::vector<ModelEvent>{ModelEvent::reset()});
}

TEST(VecModelTest, ListenersSeeTheFinishedEditAndMayReadTheModel) {
    struct Case {
        const char* name;
        void (*edit)(VecModel<int>&);
        std::vector<int> seen;
    };
    const Case cases[] = {
        {"push", [](VecModel<int>& m) { m.push(9); }, {1, 2, 9}},
        {"push_row", [](VecModel<int>& m) { EXPECT_TRUE(m.push_row(9)); }, {1, 2, 9}},
        {"insert_row", [](VecModel<int>& m) { EXPECT_TRUE(m.insert_row(0, 9)); }, {9, 1, 2}},
        {"remove", [](VecModel<int>& m) { m.remove(0); }, {2}},
        {"remove_row", [](VecModel<int>& m) { EXPECT_TRUE(m.remove_row(1)); }, {1}},
        {"set_row_data", [](VecModel<int>& m) { m.set_row_data(1, 9); }, {1, 9}},
        {"set_vec",
         [](VecModel<int>& m) {
             m.set_vec({7, 8, 9});
         },
         {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Observed observed({1, 2});
        // Stays empty if no notification arrives, which would fail each case, as all of them
        // expect rows.
        std::vector<int> seen;
        // The callback reads the model in the middle of the edit call. That works only if the edit
        // has let go of the array before it notifies; otherwise the read would end the process.
        observed.listener.on_event = [&] { seen = contents(observed.model); };
        c.edit(observed.model);
        EXPECT_EQ(seen, c.seen);
    }
}

// Counts live instances, to see when a model destroys a row.
struct Row {
    explicit Row(int v, int* live_count)
        : value(v)
        , live(live_count) {
        ++*live;
    }
    Row(const Row& other)
        : value(other.value)
        , live(other.live) {
        ++*live;
    }
    // Takes over value and pointer without creating an object, so the count must not move.
    Row& operator=(const Row&) = default;
    ~Row() { --*live; }
    // Rows compare by value alone; the counter they report to plays no part.
    friend bool operator==(const Row& a, const Row& b) { return a.value == b.value; }

    int value;
    int* live;
};

TEST(VecModelTest, RemovedRowIsDestroyedAfterTheListenersHeardOfIt) {
    int live = 0;
    // The temporary rows and the vector are gone when this statement ends, so the two still
    // counted are the model's own.
    VecModel<Row> model(std::vector<Row>{Row(1, &live), Row(2, &live)});
    ASSERT_EQ(live, 2);
    RecordingListener listener;
    model.model_tracker().attach_peer(listener.node);
    // No count can be -1, so this value would reveal that the listener was never called.
    int live_during_notification = -1;
    listener.on_event = [&] { live_during_notification = live; };

    EXPECT_TRUE(model.remove_row(0));
    // The row has already left the model but is still alive while listeners run; it is destroyed
    // before remove_row returns, which brings the count to 1.
    EXPECT_EQ(live_during_notification, 2);
    EXPECT_EQ(live, 1);

    // The returned row is a temporary that lives until the end of this statement, so the count
    // reaches 0 only afterwards.
    EXPECT_EQ(model.remove(0).value, 2);
    EXPECT_EQ(live_during_notification, 1) << "remove hands the row back after notifying";
    EXPECT_EQ(live, 0);
}

TEST(VecModelTest, RejectedInsertDiscardsTheData) {
    int live = 0;
    VecModel<Row> model;
    // In an empty model only row 0 can be inserted at. The row passed in must be destroyed, not
    // left behind in the model.
    EXPECT_TRUE(model.insert_row(1, Row(5, &live)).is_err());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(model.row_count(), 0u);
}

TEST(VecModelDeathTest, RemovingARowBeyondTheEndIsFatal) {
    VecModel<int> model(std::vector<int>{1, 2});
    // remove returns the row itself and has no way to report a bad index, while remove_row returns
    // an error for the same row.
    EXPECT_DEATH(model.remove(2), "^removal index \\(is 2\\) should be < len \\(is 2\\)\n$");
}

// Reads its model when copied, and the model copies its rows into the array while it holds
// the array exclusively: the re-entrance that the array's cell forbids.
struct Meddler {
    explicit Meddler(const VecModel<Meddler>* watched)
        : model(watched) {}
    Meddler(const Meddler& other)
        : model(other.model) {
        // A null pointer makes a row that can be copied without touching any model.
        if (model != nullptr) {
            // The result does not matter; asking for the count is enough to borrow the array while
            // the edit holds it.
            model->row_count();
        }
    }
    Meddler& operator=(const Meddler&) = default;
    friend bool operator==(const Meddler&, const Meddler&) { return true; }

    const VecModel<Meddler>* model;
};

TEST(VecModelDeathTest, UsingTheModelFromInsideItsOwnEditIsFatal) {
    VecModel<Meddler> model;
    // This push succeeds, which shows that pushing is fine by itself and that the read during the
    // copy is what is fatal below.
    model.push(Meddler(nullptr));
    EXPECT_DEATH(model.push(Meddler(&model)), "^already mutably borrowed: BorrowError\n$");
}

TEST(VecModelTest, BindingFollowsTheRowItReadAndNoOther) {
    VecModel<int> model(std::vector<int>{0, 1, 2, 3, 4, 5});
    BindingProbe<int> row_three;
    row_three.bind([&model] {
        // Declares the dependency on row 3; a change to another row then leaves the binding clean.
        model.model_tracker().track_row_data_changes(3);
        return *model.row_data(3);
    });
    EXPECT_EQ(row_three.value(), 3);

    model.set_row_data(5, 50);
    EXPECT_FALSE(row_three.is_dirty());
    // Served from the stored value, so the evaluation count below stays at 1.
    EXPECT_EQ(row_three.value(), 3);
    EXPECT_EQ(row_three.evaluations, 1);

    model.set_row_data(3, 30);
    EXPECT_EQ(row_three.value(), 30);
    EXPECT_EQ(row_three.evaluations, 2);
}

TEST(VecModelTest, RowCountBindingFollowsStructuralEditsOnly) {
    struct Case {
        const char* name;
        void (*edit)(VecModel<int>&);
        bool reevaluates;
    };
    // set_vec writes the same two rows again and still dirties the binding: a reset does not
    // compare the old count with the new one.
    const Case cases[] = {
        {"push", [](VecModel<int>& m) { m.push(1); }, true},
        {"remove", [](VecModel<int>& m) { m.remove(0); }, true},
        {"insert_row", [](VecModel<int>& m) { EXPECT_TRUE(m.insert_row(0, 1)); }, true},
        {"remove_row", [](VecModel<int>& m) { EXPECT_TRUE(m.remove_row(0)); }, true},
        {"set_vec",
         [](VecModel<int>& m) {
             m.set_vec({1, 2});
         },
         true},
        {"set_row_data", [](VecModel<int>& m) { m.set_row_data(0, 5); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VecModel<int> model(std::vector<int>{1, 2});
        BindingProbe<std::uint32_t> count;
        count.bind([&model] {
            model.model_tracker().track_row_count_changes();
            return model.row_count();
        });
        // The first read registers the binding; without it the edit would have nobody to mark.
        count.value();
        c.edit(model);
        EXPECT_EQ(count.is_dirty(), c.reevaluates);
        // Dirty bindings are evaluated again here. After set_row_data the stored 2 is returned and
        // is still right.
        EXPECT_EQ(count.value(), model.row_count());
    }
}

TEST(VecModelTest, AnyChangeBindingFollowsEveryRow) {
    VecModel<int> model(std::vector<int>{1, 2, 3});
    BindingProbe<int> sum;
    sum.bind([&model] {
        // One call covers all rows, so the loop need not track each row it adds up.
        model.model_tracker().track_any_change();
        int total = 0;
        for (int row : contents(model)) {
            total += row;
        }
        return total;
    });
    EXPECT_EQ(sum.value(), 6);
    model.set_row_data(2, 10);
    EXPECT_EQ(sum.value(), 13);
    model.set_row_data(0, 0);
    // 0 + 2 + 10. The second change is noticed only because the evaluation that gave 13 registered
    // the binding again.
    EXPECT_EQ(sum.value(), 12);
}

TEST(VecModelTest, WritingARowAllocatesNothing) {
    VecModel<int> model(std::vector<int>{1, 2, 3});
    RecordingListener listener;
    // Reserved ahead of the counter, so that recording the event does not count as an allocation
    // by the model.
    listener.events.reserve(2);
    model.model_tracker().attach_peer(listener.node);

    AllocationCounter counter;
    model.set_row_data(1, 5);
    EXPECT_EQ(model.row_data(1), std::optional<int>(5));
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST(VecModelTest, AsAnyIsTheModelItself) {
    VecModel<int> model;
    EXPECT_EQ(model.as_any().downcast<VecModel<int>>(), &model);
    // The row type is part of the model's type, so asking for another one gives null, just as
    // asking for another model does.
    EXPECT_EQ(model.as_any().downcast<VecModel<float>>(), nullptr);
    EXPECT_EQ(model.as_any().downcast<IntModel>(), nullptr);
    EXPECT_EQ(model.model_tracker(), model.notify().tracker());
}

} // namespace
} // namespace korva
